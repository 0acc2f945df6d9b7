#pragma once
// Judges where a dropped object lies: inside a flat box around the check's own rectangle
// (success for a wanted object, failure for another) or outside it. The box's offset and
// size are authored in local units and held in screen pixels from the start step on.
#include <vector>

#include "engine/events/InspectorEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerCheckArea : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerCheckArea, LevelLogicBase)
public:
    // Empty: every object is wanted.
    std::vector<engine::Ref<engine::GameObject>> targetObjects;
    // From the centre of the own rectangle.
    engine::Vector2 offset;
    engine::Vector2 size;
    // On success, deactivate the own object, then the judged one.
    bool disableToTargetAndSelf = false;
    engine::InspectorEvent<engine::Transform*> successEvent;
    engine::InspectorEvent<engine::Transform*> failureEvent;
    engine::InspectorEvent<engine::Transform*> outsideEvent;

    // Gated; drops the answer.
    void Trigger(engine::Transform* target);
    // The area test itself: true on success.
    bool TriggerResult(engine::Transform* target);

    static void Bind(engine::TypeBuilder<LevelLogicTriggerCheckArea>& b);

protected:
    void Start() override;

private:
    bool hasRect_ = true;
};

}  // namespace Tallmoor
