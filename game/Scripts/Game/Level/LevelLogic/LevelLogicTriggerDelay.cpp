/*
 * Runs each delay as a coroutine and tracks the latest one by a handle and an id. TriggerSecond
 * applies the two policies, starts DelayRoutine and records it; the routine waits, invokes the
 * event and clears the handle. An EndWatch in the routine's frame reports its end to RoutineGone,
 * which clears the handle only while the id still matches.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerDelay.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerDelay, "Tallmoor.LevelLogicTriggerDelay")

void LevelLogicTriggerDelay::Bind(engine::TypeBuilder<LevelLogicTriggerDelay>& b) {
    b.Field("time", &LevelLogicTriggerDelay::time)
        .Field("delayEvent", &LevelLogicTriggerDelay::delayEvent)
        .Field("repeatedCancelLast", &LevelLogicTriggerDelay::repeatedCancelLast)
        .Field("repeatedCancelThis", &LevelLogicTriggerDelay::repeatedCancelThis);
    b.Method("Trigger", &LevelLogicTriggerDelay::Trigger)
        .Method("TriggerSecond", &LevelLogicTriggerDelay::TriggerSecond)
        .Method("Stop", &LevelLogicTriggerDelay::Stop);
}

// Lives in the routine's frame: its destruction is the routine's end, for any reason.
struct LevelLogicTriggerDelay::EndWatch {
    engine::Ref<LevelLogicTriggerDelay> owner;
    std::uint64_t id;
    ~EndWatch() {
        if (LevelLogicTriggerDelay* o = owner.Get()) o->RoutineGone(id);
    }
};

void LevelLogicTriggerDelay::Trigger() { TriggerSecond(time); }

void LevelLogicTriggerDelay::TriggerSecond(float seconds) {
    if (!isActiveAndEnabled()) return;
    if (current_.Valid()) {
        if (repeatedCancelLast) {
            // A copy: ending the routine runs its watch, which may clear the member.
            const engine::Coroutine pending = current_;
            // RoutineGone does nothing while this is set, so current_ stays valid through the
            // cancel: the return below then keeps it as the latch, and otherwise the new routine
            // overwrites it.
            cancelling_ = true;
            StopCoroutine(pending);
            cancelling_ = false;
        }
        if (repeatedCancelThis) return;
    }
    const std::uint64_t id = nextId_++;
    engine::Coroutine started = StartCoroutine(DelayRoutine(seconds, id));
    if (!started.Valid()) return;
    current_ = std::move(started);
    currentId_ = id;
}

engine::Routine LevelLogicTriggerDelay::DelayRoutine(float seconds, std::uint64_t id) {
    const EndWatch watch{engine::Ref<LevelLogicTriggerDelay>(this), id};
    co_await engine::WaitForSeconds(seconds);
    delayEvent.Invoke();
    // A listener may have destroyed this component.
    if (watch.owner) ClearHandle();
}

// Ids start at 1 and 0 stands for none, so an end reported after ClearHandle matches nothing. If
// delay 1 ends this way while currentId_ is 2, the handle of delay 2 stays.
void LevelLogicTriggerDelay::RoutineGone(std::uint64_t id) {
    if (!cancelling_ && currentId_ == id) ClearHandle();
}

void LevelLogicTriggerDelay::ClearHandle() {
    current_ = {};
    currentId_ = 0;
}

void LevelLogicTriggerDelay::Stop() {
    if (!current_.Valid()) return;
    const engine::Coroutine pending = current_;
    // Cleared before the stop, so the dying routine's watch finds no matching id; the copy above
    // still names the routine to stop.
    ClearHandle();
    StopCoroutine(pending);
}

}  // namespace Tallmoor
