#pragma once
// Judges what a 2D ray from the check meets first: success when it is `targetObject`. The
// ray points toward where the `direction` marker stood at creation.
#include "engine/events/InspectorEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerCheckRaycast2D : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerCheckRaycast2D, LevelLogicBase)
public:
    engine::Ref<engine::GameObject> targetObject;
    // Required.
    engine::Ref<engine::Transform> direction;
    engine::InspectorEvent<> successEvent;
    engine::InspectorEvent<> failureEvent;

    // Not gated.
    void Trigger();

    static void Bind(engine::TypeBuilder<LevelLogicTriggerCheckRaycast2D>& b);

protected:
    void Awake() override;

private:
    engine::Vector3 dir_;
    bool hasDirection_ = false;
};

}  // namespace Tallmoor
