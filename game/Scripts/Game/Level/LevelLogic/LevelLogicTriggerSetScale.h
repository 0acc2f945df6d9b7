#pragma once
// Gives an object a set local scale: at once, or grown toward it in fixed steps.
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerSetScale : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerSetScale, LevelLogicBase)
public:
    engine::Vector3 scale{1, 1, 1};
    // Of MoveTrigger, in lengths of the scale vector per second.
    float speed = 1;

    // None is gated.
    void Trigger(engine::Transform* target);
    void SetScaleToTrigger(float value);
    // Its duration comes from the difference of the two scales' lengths, so two scales of
    // equal length change at once. Calls run side by side; each ends on `scale`.
    void MoveTrigger(engine::Transform* target);

    static void Bind(engine::TypeBuilder<LevelLogicTriggerSetScale>& b);

private:
    engine::Routine ScaleRoutine(engine::Ref<engine::Transform> target, float duration);
};

}  // namespace Tallmoor
