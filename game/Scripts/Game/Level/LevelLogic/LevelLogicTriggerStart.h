#pragma once
// Raises its event once, at the component's start step: after the whole template exists
// and before its first frame (or when first enabled, for one created disabled).
#include "engine/events/InspectorEvent.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerStart : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerStart, LevelLogicBase)
public:
    engine::InspectorEvent<> invokeEvent;

    static void Bind(engine::TypeBuilder<LevelLogicTriggerStart>& b);

protected:
    void Start() override;
};

}  // namespace Tallmoor
