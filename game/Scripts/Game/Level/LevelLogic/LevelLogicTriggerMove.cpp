/*
 * Moves a list of transforms by a shared offset that is measured once, at the trigger. Trigger
 * ends the previous move and starts MoveRoutine, which hands each step to Shift and the remainder
 * to Arrive; Arrive drops the handle and raises the end event. The running id tells whether a
 * handle or an arrival still belongs to the current move.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerMove.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/util/Format.h"
#include "engine/util/Mathf.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerMove, "Tallmoor.LevelLogicTriggerMove")

void LevelLogicTriggerMove::Bind(engine::TypeBuilder<LevelLogicTriggerMove>& b) {
    b.Field("speed", &LevelLogicTriggerMove::speed)
        .Field("followList", &LevelLogicTriggerMove::followList)
        .Field("moveEndEvent", &LevelLogicTriggerMove::moveEndEvent);
    b.Method("Trigger", &LevelLogicTriggerMove::Trigger).Method("Stop", &LevelLogicTriggerMove::Stop);
}

void LevelLogicTriggerMove::Awake() { followList.emplace_back(transform()); }

void LevelLogicTriggerMove::Trigger(engine::Transform* target) {
    if (!isActiveAndEnabled()) return;
    // Checked before Stop, so a trigger without a target leaves a running move going.
    if (!target) {
        Logger::Warn("[LevelLogicTriggerMove] '" + GetName() + "' was triggered without a target; nothing moves.");
        return;
    }
    Stop();
    const engine::Vector3 distance = target->position() - transform()->position();
    const std::uint64_t id = nextId_++;
    if (speed <= 0) {
        // A move that would never arrive (or run backwards in time) arrives at once.
        Logger::Warn("[LevelLogicTriggerMove] '" + GetName() + "' has speed " +
                     engine::ToDisplayString(engine::FormatArg(speed)) + "; it jumps to its end.");
        runningId_ = id;
        Arrive(distance, id);
        return;
    }
    runningId_ = id;
    engine::Coroutine started = StartCoroutine(MoveRoutine(distance, distance.Magnitude() / speed, id));
    // A move of zero distance arrives inside StartCoroutine, which resets the id or lets a
    // listener start a newer move; storing the handle then would overwrite the newer state.
    if (runningId_ == id) running_ = std::move(started);
}

engine::Routine LevelLogicTriggerMove::MoveRoutine(engine::Vector3 distance, float duration, std::uint64_t id) {
    engine::Vector3 moved{};
    float t = 0;
    while (t < duration) {
        // Each step is the total due by now minus what was already moved, so rounding does not
        // pile up. For 1000 units at speed 500 the duration is 2 s; at t = 0.5 the total due is
        // 250.
        const engine::Vector3 step = distance * engine::Mathf::Clamp01(t / duration) - moved;
        moved += step;
        Shift(step);
        co_await engine::WaitForFixedUpdate();
        t += engine::Time::fixedDeltaTime();
    }
    Arrive(distance - moved, id);
}

void LevelLogicTriggerMove::Shift(engine::Vector3 delta) {
    for (const auto& t : followList) {
        if (engine::Transform* f = t.Get()) f->SetPosition(f->position() + delta);
    }
}

void LevelLogicTriggerMove::Arrive(engine::Vector3 rest, std::uint64_t id) {
    Shift(rest);
    // The handle is dropped before the event, so a listener that calls Trigger does not stop the
    // routine it is being called from.
    if (runningId_ == id) {
        running_ = {};
        runningId_ = 0;
    }
    moveEndEvent.Invoke();
}

void LevelLogicTriggerMove::Stop() {
    runningId_ = 0;
    if (!running_.Valid()) return;
    const engine::Coroutine pending = std::move(running_);
    running_ = {};
    StopCoroutine(pending);
}

}  // namespace Tallmoor
