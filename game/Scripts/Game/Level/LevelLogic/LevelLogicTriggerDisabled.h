#pragma once
// Raises its event each time the component becomes inactive: it or an ancestor is disabled
// or deactivated, or the level instance is destroyed while it is active.
#include "engine/events/InspectorEvent.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerDisabled : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerDisabled, LevelLogicBase)
public:
    engine::InspectorEvent<> invokeEvent;

    static void Bind(engine::TypeBuilder<LevelLogicTriggerDisabled>& b);

protected:
    void OnDisable() override;
};

}  // namespace Tallmoor
