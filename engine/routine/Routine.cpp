/*
 * Runs coroutines as cooperative routines in the engine's frame phases, with their states on one
 * shared list. Start adds a state and runs the body to its first suspension, where an awaiter
 * records in that state what the routine waits for. The phase functions sweep the list through
 * ResumeWhere, resume the routines whose wait is over and then erase the finished ones. From Start
 * on, the coroutine frame belongs to the state, and Finish is the place that destroys it.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"

namespace engine {
namespace {

std::vector<std::shared_ptr<RoutineState>>& States() {
    static std::vector<std::shared_ptr<RoutineState>> states;
    return states;
}

RoutineState* CurrentOf(Routine::Handle h) { return h.promise().state; }

// The frame number lets the first pass of AfterUpdate hold back a wait that began in the current
// frame: begun in frame 10, it is first looked at in frame 11.
void SetWait(RoutineState* s, WaitKind kind) {
    s->wait = kind;
    s->waitFrame = Time::frameCount();
}

}  // namespace

void detail::WaitAwaiter::await_suspend(Routine::Handle h) const {
    RoutineState* s = CurrentOf(h);
    SetWait(s, kind);
    switch (kind) {
        // The wait is stored as a deadline, not a countdown: 0.5 seconds asked for at time 12.0
        // gives until = 12.5, on the clock that AfterUpdate reads for the same kind.
        case WaitKind::ScaledSeconds: s->until = Time::timeAsDouble() + seconds; break;
        case WaitKind::RealSeconds: s->until = Time::realtimeSinceStartupAsDouble() + seconds; break;
        case WaitKind::Condition:
            s->condition = condition;
            s->conditionValue = conditionValue;
            break;
        default: break;
    }
}

void Coroutine::await_suspend(Routine::Handle awaiting) const {
    RoutineState* s = CurrentOf(awaiting);
    SetWait(s, WaitKind::Other);
    s->other = state_;
}

// Starting the child runs it at once, so it may already be done on return; false then lets the
// awaiting routine go on without suspending. Otherwise the child's state is kept in other, and
// AfterUpdate polls its done flag.
bool Routine::await_suspend(Handle awaiting) {
    RoutineState* s = CurrentOf(awaiting);
    Behaviour* owner = s->owner.Get();
    if (!owner) return false;
    auto child = RoutineScheduler::Start(*owner, std::move(*this));
    if (!child || child->done) return false;
    SetWait(s, WaitKind::Other);
    s->other = child;
    return true;
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    if (!routine.Valid()) return nullptr;
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->owner = Ref<Behaviour>(&owner);
    state->where = owner.GetType().Name() + ".Routine";
    // The awaiters reach the state through the promise, so this link must be set before the first
    // resume.
    state->handle.promise().state = state.get();
    // Listed before it runs, so that a StopAll called from the first segment finds it too.
    States().push_back(state);
    Resume(state);
    return state;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->done || state->running) return;
    if (state->stopRequested) {
        Finish(state);
        return;
    }
    // Cleared before the body runs, because the next awaiter writes its own wait here during
    // resume; clearing afterwards would erase it.
    state->wait = WaitKind::None;
    state->condition = nullptr;
    state->other.reset();
    state->running = true;
    state->handle.resume();
    state->running = false;
    // The promise is still readable if the body has ended: final_suspend keeps the frame, and
    // Finish does not destroy it while running is set.
    auto& promise = state->handle.promise();
    if (promise.error) {
        auto error = promise.error;
        promise.error = nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Exception(e.what(), state->where);
        } catch (...) {
            Log::Exception("unknown exception", state->where);
        }
        Finish(state);
        return;
    }
    if (state->handle.done() || state->stopRequested) Finish(state);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    if (state->done) return;
    // Set before the frame is destroyed, so a destructor in the frame that stops this same routine
    // returns early instead of destroying it twice.
    state->done = true;
    state->condition = nullptr;
    state->other.reset();
    if (!state->running && state->handle) {
        state->handle.destroy();
        state->handle = {};
    }
}

void RoutineScheduler::Stop(std::shared_ptr<RoutineState> state) {
    if (!state || state->done) return;
    if (state->running) {
        // Stopping itself from inside: finish once the current segment returns.
        state->stopRequested = true;
        return;
    }
    Finish(state);
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    // Copy: destroying a frame may run destructors that start or stop routines.
    auto snapshot = States();
    for (const auto& s : snapshot) {
        if (!s->done && s->owner.Get() == &owner) Stop(s);
    }
}

size_t RoutineScheduler::RunningCount() {
    return static_cast<size_t>(std::count_if(States().begin(), States().end(), [](const auto& s) { return !s->done; }));
}

namespace {

template <class Pred>
void ResumeWhere(Pred ready) {
    auto& states = States();
    // Routines started during this pass wait for the next one.
    const size_t count = states.size();
    for (size_t i = 0; i < count && i < states.size(); ++i) {
        // Held by value: a routine started during Resume can reallocate the list, and a reference
        // into it would dangle.
        auto s = states[i];
        if (s->done || s->running) continue;
        if (!s->owner) {
            RoutineScheduler::Stop(s);
            continue;
        }
        if (ready(*s)) RoutineScheduler::Resume(s);
    }
    std::erase_if(states, [](const auto& s) { return s->done; });
}

}  // namespace

void RoutineScheduler::AfterFixedStep() {
    ResumeWhere([](const RoutineState& s) { return s.wait == WaitKind::FixedStep; });
}

void RoutineScheduler::AfterUpdate() {
    const int frame = Time::frameCount();
    ResumeWhere([frame](RoutineState& s) {
        if (s.waitFrame >= frame) return false;
        switch (s.wait) {
            case WaitKind::NextFrame: return true;
            case WaitKind::ScaledSeconds: return Time::timeAsDouble() >= s.until;
            case WaitKind::RealSeconds: return Time::realtimeSinceStartupAsDouble() >= s.until;
            case WaitKind::Condition: {
                bool value = false;
                const bool ok = GuardedCall(s.where, [&] { value = s.condition && s.condition(); });
                if (!ok) {
                    // A condition that throws ends its routine.
                    s.stopRequested = true;
                    return true;
                }
                return value == s.conditionValue;
            }
            case WaitKind::Other: return !s.other || s.other->done;
            default: return false;
        }
    });
    // A routine that finished this pass releases routines waiting on it in the same frame.
    ResumeWhere([](RoutineState& s) { return s.wait == WaitKind::Other && (!s.other || s.other->done); });
}

void RoutineScheduler::EndOfFrame() {
    ResumeWhere([](const RoutineState& s) { return s.wait == WaitKind::EndOfFrame; });
}

void RoutineScheduler::Reset() {
    auto snapshot = States();
    for (const auto& s : snapshot) Finish(s);
    States().clear();
}

}  // namespace engine
