#pragma once
// Judges how far the check's object now is from a reference point: where `target` stood
// at creation, or where the check itself stood when `target` is empty.
#include "engine/events/InspectorEvent.h"
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerCheckDistance : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerCheckDistance, LevelLogicBase)
public:
    engine::Ref<engine::Transform> target;
    // (min, max) in local units; held in screen pixels from creation on.
    engine::Vector2 distance{-1, -1};
    engine::InspectorEvent<> successEvent;
    engine::InspectorEvent<> failureEvent;

    // Gated.
    void Trigger();

    engine::Vector3 targetPosition() const { return targetPosition_; }

    static void Bind(engine::TypeBuilder<LevelLogicTriggerCheckDistance>& b);

protected:
    void Awake() override;

private:
    engine::Vector3 targetPosition_;
};

}  // namespace Tallmoor
