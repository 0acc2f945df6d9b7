#pragma once
// Raises its event each time the component becomes active: right after creation (before
// any start step) and whenever it or its object is enabled again.
#include "engine/events/InspectorEvent.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerEnabled : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerEnabled, LevelLogicBase)
public:
    engine::InspectorEvent<> invokeEvent;

    static void Bind(engine::TypeBuilder<LevelLogicTriggerEnabled>& b);

protected:
    void OnEnable() override;
};

}  // namespace Tallmoor
