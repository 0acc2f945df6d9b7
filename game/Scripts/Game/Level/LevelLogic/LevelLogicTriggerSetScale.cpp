/*
 * Writes the configured scale to a triggered object, either directly or through ScaleRoutine.
 * MoveTrigger derives the duration from the speed and starts the routine, which blends from the
 * scale found at its start and finally sets the exact value. No handle is kept, so a new call does
 * not cancel an earlier one.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerSetScale.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/util/Format.h"
#include "engine/util/Mathf.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerSetScale, "Tallmoor.LevelLogicTriggerSetScale")

void LevelLogicTriggerSetScale::Bind(engine::TypeBuilder<LevelLogicTriggerSetScale>& b) {
    b.Field("scale", &LevelLogicTriggerSetScale::scale).Field("speed", &LevelLogicTriggerSetScale::speed);
    b.Method("Trigger", &LevelLogicTriggerSetScale::Trigger)
        .Method("SetScaleToTrigger", &LevelLogicTriggerSetScale::SetScaleToTrigger)
        .Method("MoveTrigger", &LevelLogicTriggerSetScale::MoveTrigger);
}

void LevelLogicTriggerSetScale::Trigger(engine::Transform* target) {
    if (!target) {
        Logger::Warn("[LevelLogicTriggerSetScale] '" + GetName() + "' was triggered without a target.");
        return;
    }
    target->SetLocalScale(scale);
}

// Only changes the stored scale, with z held at 1; a later Trigger applies it, and a running
// ScaleRoutine picks it up at its next step.
void LevelLogicTriggerSetScale::SetScaleToTrigger(float value) { scale = {value, value, 1}; }

void LevelLogicTriggerSetScale::MoveTrigger(engine::Transform* target) {
    if (!target) {
        Logger::Warn("[LevelLogicTriggerSetScale] '" + GetName() + "' was triggered without a target.");
        return;
    }
    if (speed <= 0) {
        // A change that would never end (or run backwards in time) ends at once.
        Logger::Warn("[LevelLogicTriggerSetScale] '" + GetName() + "' has speed " +
                     engine::ToDisplayString(engine::FormatArg(speed)) + "; it jumps to its end.");
        target->SetLocalScale(scale);
        return;
    }
    // From (1, 1, 1) to (2, 2, 1) the lengths are about 1.73 and 3, so at speed 1 the change takes
    // about 1.27 s.
    const float duration = std::fabs(scale.Magnitude() - target->localScale().Magnitude()) / speed;
    StartCoroutine(ScaleRoutine(engine::Ref<engine::Transform>(target), duration));
}

// The parameters are taken by value because the coroutine frame must own them across its waits.
engine::Routine LevelLogicTriggerSetScale::ScaleRoutine(engine::Ref<engine::Transform> target, float duration) {
    const engine::Vector3 from = target->localScale();
    float t = 0;
    while (t < duration) {
        engine::Transform* now = target.Get();
        if (!now) co_return;
        // The goal is read afresh at each step while the start and duration stay fixed, so
        // changing it midway bends the blend but not its timing.
        now->SetLocalScale(from + (scale - from) * engine::Mathf::Clamp01(t / duration));
        co_await engine::WaitForFixedUpdate();
        t += engine::Time::fixedDeltaTime();
    }
    if (engine::Transform* now = target.Get()) now->SetLocalScale(scale);
}

}  // namespace Tallmoor
