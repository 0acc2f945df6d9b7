#pragma once
// Judges a dropped object by every area check on its object and below: success when at
// least one of them succeeds. Each area raises its own events as well.
#include "engine/events/InspectorEvent.h"
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerCheckAreaGroup : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerCheckAreaGroup, LevelLogicBase)
public:
    // Stop at the first area that succeeds.
    bool successBreak = false;
    engine::InspectorEvent<engine::Transform*> successEvent;
    engine::InspectorEvent<engine::Transform*> failureEvent;

    // Gated.
    void Trigger(engine::Transform* target);

    static void Bind(engine::TypeBuilder<LevelLogicTriggerCheckAreaGroup>& b);
};

}  // namespace Tallmoor
