/*
 * Turns one Euler angle of the target over time while holding the other two. Trigger ends the
 * previous turn, then either jumps to the goal when the speed is not positive or starts
 * TurnRoutine, which works out a signed arc and applies a point on it at each fixed step. Angles
 * pass through Boundary before they are compared or written.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerMoveRotation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/util/Format.h"
#include "engine/util/Mathf.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicEuler.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerMoveRotation, "Tallmoor.LevelLogicTriggerMoveRotation")

void LevelLogicTriggerMoveRotation::Bind(engine::TypeBuilder<LevelLogicTriggerMoveRotation>& b) {
    b.Field("target", &LevelLogicTriggerMoveRotation::target)
        .Field("axis", &LevelLogicTriggerMoveRotation::axis)
        .Field("direction", &LevelLogicTriggerMoveRotation::direction)
        .Field("speed", &LevelLogicTriggerMoveRotation::speed)
        .Field("rotationEndEvent", &LevelLogicTriggerMoveRotation::rotationEndEvent);
    b.Method("Trigger", &LevelLogicTriggerMoveRotation::Trigger).Method("Stop", &LevelLogicTriggerMoveRotation::Stop);
}

void LevelLogicTriggerMoveRotation::Awake() {
    if (!target) target = transform();
}

// fmod keeps the sign of its input, so negative rests are lifted by a full turn: 450 gives 90, and
// -90 gives 270.
float LevelLogicTriggerMoveRotation::Boundary(float angle) {
    const float rest = std::fmod(angle, 360.0f);
    return rest < 0 ? rest + 360.0f : rest;
}

// The angles come in by value, so the write changes this copy alone and the caller's starting
// angles stay intact for its next step.
void LevelLogicTriggerMoveRotation::Apply(engine::Transform& t, engine::Vector3 euler, float angle) const {
    LevelLogicEuler::On(euler, static_cast<int>(axis)) = angle;
    LevelLogicEuler::Set(t, euler);
}

void LevelLogicTriggerMoveRotation::Trigger(float angle) {
    if (!isActiveAndEnabled()) return;
    // Comes before the target check, so a trigger that finds no target still ends the running
    // turn.
    Stop();
    engine::Transform* t = target.Get();
    if (!t) {
        Logger::Warn("[LevelLogicTriggerMoveRotation] '" + GetName() + "' has no target; nothing turns.");
        return;
    }
    if (speed <= 0) {
        // A turn that would never end (or run backwards in time) ends at once, on its goal.
        Logger::Warn("[LevelLogicTriggerMoveRotation] '" + GetName() + "' has speed " +
                     engine::ToDisplayString(engine::FormatArg(speed)) + "; it jumps to its end.");
        Apply(*t, LevelLogicEuler::Get(*t), Boundary(angle));
        rotationEndEvent.Invoke();
        return;
    }
    const std::uint64_t id = nextId_++;
    runningId_ = id;
    engine::Coroutine started = StartCoroutine(TurnRoutine(angle));
    // The handle is kept after the turn ends, unless a listener already started another.
    if (runningId_ == id) running_ = std::move(started);
}

engine::Routine LevelLogicTriggerMoveRotation::TurnRoutine(float angle) {
    // A copy of the reference, so assigning another target during the turn does not redirect it.
    const engine::Ref<engine::Transform> turned = target;
    // Read once: each step writes these starting values back on the other two axes, so changes
    // made to them meanwhile are overwritten.
    const engine::Vector3 euler = LevelLogicEuler::Get(*turned);
    const float goal = Boundary(angle);
    const float origin = Boundary(LevelLogicEuler::Of(euler, static_cast<int>(axis)));
    float length = Boundary(goal - origin);
    // The length starts as the positive way round, and subtracting 360 gives the opposite way to
    // the same goal. From 10 to 350 it is 340, which RECENTLY turns into -20; from 350 to 10 it is
    // 20 and stays. Exactly 180 keeps the positive sense.
    if (direction == Direction::CLOCKWISE || (direction == Direction::RECENTLY && length > 180)) length -= 360;
    const float duration = std::fabs(length) / speed;
    float t = 0;
    while (t < duration) {
        engine::Transform* now = turned.Get();
        // The target was destroyed during the wait, so the turn ends without its event.
        if (!now) co_return;
        Apply(*now, euler, Boundary(origin + engine::Mathf::Clamp01(t / duration) * length));
        co_await engine::WaitForFixedUpdate();
        t += engine::Time::fixedDeltaTime();
    }
    // The last step stops short of the goal by up to one step; a check of the exact angle
    // after the end event would fail, so the turn lands on it.
    if (engine::Transform* now = turned.Get()) Apply(*now, euler, goal);
    rotationEndEvent.Invoke();
}

void LevelLogicTriggerMoveRotation::Stop() {
    // Reset even without a handle, so a Trigger call still inside StartCoroutine sees that its
    // turn was ended and does not store it.
    runningId_ = 0;
    if (!running_.Valid()) return;
    const engine::Coroutine pending = std::move(running_);
    running_ = {};
    StopCoroutine(pending);
}

}  // namespace Tallmoor
