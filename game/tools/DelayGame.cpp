#include "game/tools/DelayGame.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(DelayGame, "Tallmoor.DelayGame")

namespace {

// An entry whose action is empty has been taken by the walk (run or dropped) and is
// swept out when the walk ends, so a walk never shifts the entries it still has to visit.
struct OneShot {
    DelayGame::Action action;
    float due = 0;
    engine::Ref<engine::Object> target;
};

struct Sustained {
    DelayGame::SustainedAction action;
    float end = 0;
    engine::Ref<engine::Object> target;
};

struct Loop {
    DelayGame::Action action;  // empty while it runs
    float due = 0;
    float interval = 0;
    std::string tag;
    bool stopped = false;
};

// Queued from other threads with the delay only; the tick turns it into a due time.
struct Incoming {
    std::vector<OneShot> oneShots;
    std::vector<Sustained> sustained;
    std::vector<Loop> loops;

    bool Empty() const { return oneShots.empty() && sustained.empty() && loops.empty(); }
    void Clear() {
        oneShots.clear();
        sustained.clear();
        loops.clear();
    }
};

struct State {
    std::vector<OneShot> actions;
    std::vector<Sustained> sustainedActions;
    std::vector<Loop> loopActions;
    float currentTime = 0;

    bool walkingLoops = false;
    bool loopsToSweep = false;
    // Bumped by a reset, so a walk interrupted by one (an action that resets the world)
    // stops touching the cleared queues.
    std::uint64_t generation = 0;

    std::mutex incomingMutex;
    Incoming incoming;
    Incoming draining;  // kept between ticks so draining reuses its storage
    std::atomic<bool> hasIncoming{false};
};

State& Queues() {
    static State& s = []() -> State& {
        static State state;
        engine::Engine::AddResetHook([] {
            State& st = state;
            st.actions.clear();
            st.sustainedActions.clear();
            st.loopActions.clear();
            st.currentTime = 0;
            st.walkingLoops = false;
            st.loopsToSweep = false;
            st.generation += 1;
            std::lock_guard lock(st.incomingMutex);
            st.incoming.Clear();
            st.draining.Clear();
            st.hasIncoming.store(false, std::memory_order_relaxed);
        });
        return state;
    }();
    return s;
}

// Registers the reset hook while the program starts, on the main thread.
[[maybe_unused]] const bool stateReady = (Queues(), true);

// The target was named and is gone (a handle that never had one reads as no target).
bool TargetGone(const engine::Ref<engine::Object>& target) { return target.LifeBlock() != nullptr && target.IsNull(); }

template <class Entry>
void Sweep(std::vector<Entry>& queue) {
    std::erase_if(queue, [](const Entry& e) { return !e.action; });
}

void SweepLoops(State& s) {
    std::erase_if(s.loopActions, [](const Loop& e) { return e.stopped; });
    s.loopsToSweep = false;
}

// Hands an entry to the tick: straight in on the main thread, else through the inbox.
template <class Entry>
void Enqueue(Entry entry, float delay, std::vector<Entry>& queue, std::vector<Entry>& inbox, float Entry::*time) {
    State& s = Queues();
    if (engine::MainThread::IsMainThread()) {
        entry.*time = s.currentTime + delay;
        queue.push_back(std::move(entry));
        return;
    }
    entry.*time = delay;
    std::lock_guard lock(s.incomingMutex);
    inbox.push_back(std::move(entry));
    s.hasIncoming.store(true, std::memory_order_release);
}

// Due times of handed-over entries count from the clock of the last tick, as for an
// entry added on the main thread in the meantime.
void DrainIncoming(State& s) {
    if (!s.hasIncoming.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(s.incomingMutex);
        std::swap(s.incoming, s.draining);
        s.hasIncoming.store(false, std::memory_order_relaxed);
    }
    for (auto& e : s.draining.oneShots) {
        e.due += s.currentTime;
        s.actions.push_back(std::move(e));
    }
    for (auto& e : s.draining.sustained) {
        e.end += s.currentTime;
        s.sustainedActions.push_back(std::move(e));
    }
    for (auto& e : s.draining.loops) {
        e.due += s.currentTime;
        s.loopActions.push_back(std::move(e));
    }
    s.draining.Clear();
}

// Sweeps the entries a walk marked as gone when the walk ends, also when an action
// throws, unless a reset replaced the queues meanwhile.
template <class Queue>
struct SweepAtEnd {
    State& s;
    Queue& queue;
    std::uint64_t generation;
    bool any = false;
    ~SweepAtEnd() {
        if (any && s.generation == generation) Sweep(queue);
    }
};

// Newest first; every due entry leaves the queue before its action runs, so a failing
// one is gone. Entries added by the actions lie behind the walk and wait a tick.
bool RunOneShots(State& s) {
    const std::uint64_t generation = s.generation;
    SweepAtEnd<decltype(s.actions)> sweep{s, s.actions, generation};
    for (size_t i = s.actions.size(); i-- > 0;) {
        OneShot& e = s.actions[i];
        if (!(e.due <= s.currentTime)) continue;
        DelayGame::Action run = std::move(e.action);
        e.action = nullptr;
        const bool gone = TargetGone(e.target);
        e.target.Reset();
        sweep.any = true;
        if (gone) continue;
        run();
        if (s.generation != generation) return false;
    }
    return true;
}

// Time left while the end is ahead; at or past the end the entry leaves and gets its
// one call with 0. The action is held outside the queue while it runs, as the queue may
// grow (and move) under it.
bool RunSustained(State& s) {
    const std::uint64_t generation = s.generation;
    SweepAtEnd<decltype(s.sustainedActions)> sweep{s, s.sustainedActions, generation};
    for (size_t i = s.sustainedActions.size(); i-- > 0;) {
        Sustained& e = s.sustainedActions[i];
        DelayGame::SustainedAction run = std::move(e.action);
        e.action = nullptr;
        if (TargetGone(e.target)) {
            e.target.Reset();
            sweep.any = true;
            continue;
        }
        if (s.currentTime < e.end) {
            const float remaining = e.end - s.currentTime;
            try {
                run(remaining);
            } catch (...) {
                // A failed call with time left keeps the entry for the next tick.
                if (s.generation == generation) s.sustainedActions[i].action = std::move(run);
                throw;
            }
            if (s.generation != generation) return false;
            s.sustainedActions[i].action = std::move(run);
        } else {
            e.target.Reset();
            sweep.any = true;
            run(0.0f);
            if (s.generation != generation) return false;
        }
    }
    return true;
}

// A loop that ran is due again an interval after this tick; a failed one keeps its old
// due time. Loops stopped meanwhile (also by their own action) are only marked here and
// swept when the walk ends.
void RunLoops(State& s) {
    const std::uint64_t generation = s.generation;
    struct EndWalk {
        State& s;
        std::uint64_t generation;
        ~EndWalk() {
            if (s.generation != generation) return;
            s.walkingLoops = false;
            if (s.loopsToSweep) SweepLoops(s);
        }
    } endWalk{s, generation};
    s.walkingLoops = true;
    for (size_t i = s.loopActions.size(); i-- > 0;) {
        Loop& e = s.loopActions[i];
        if (e.stopped || !(e.due <= s.currentTime)) continue;
        DelayGame::Action run = std::move(e.action);
        e.action = nullptr;
        try {
            run();
        } catch (...) {
            if (s.generation == generation && !s.loopActions[i].stopped) s.loopActions[i].action = std::move(run);
            throw;
        }
        if (s.generation != generation) return;
        Loop& after = s.loopActions[i];
        if (after.stopped) continue;
        after.action = std::move(run);
        after.due = s.currentTime + after.interval;
    }
}

}  // namespace

void DelayGame::Add(Action action, float time) { Add(std::move(action), time, engine::Ref<engine::Object>()); }

void DelayGame::Add(SustainedAction action, float time) { Add(std::move(action), time, engine::Ref<engine::Object>()); }

void DelayGame::Add(Action action, float time, engine::Ref<engine::Object> target) {
    if (!action) return;
    State& s = Queues();
    Enqueue(OneShot{std::move(action), 0, std::move(target)}, time, s.actions, s.incoming.oneShots, &OneShot::due);
}

void DelayGame::Add(SustainedAction action, float time, engine::Ref<engine::Object> target) {
    if (!action) return;
    State& s = Queues();
    Enqueue(Sustained{std::move(action), 0, std::move(target)}, time, s.sustainedActions, s.incoming.sustained,
            &Sustained::end);
}

void DelayGame::AddLoop(Action action, float interval, std::string tag, float delay) {
    if (!action) return;
    State& s = Queues();
    Enqueue(Loop{std::move(action), 0, interval, std::move(tag), false}, delay, s.loopActions, s.incoming.loops,
            &Loop::due);
}

void DelayGame::StopLoop(const std::string& tag) {
    if (tag.empty()) return;
    State& s = Queues();
    for (Loop& e : s.loopActions) {
        if (e.tag == tag && !e.stopped) {
            e.stopped = true;
            s.loopsToSweep = true;
        }
    }
    if (s.loopsToSweep && !s.walkingLoops) SweepLoops(s);
}

void DelayGame::StopAllLoops() {
    State& s = Queues();
    for (Loop& e : s.loopActions) e.stopped = true;
    s.loopsToSweep = !s.loopActions.empty();
    if (s.loopsToSweep && !s.walkingLoops) SweepLoops(s);
}

bool DelayGame::IsLoopRunning(const std::string& tag) {
    if (tag.empty()) return false;
    for (const Loop& e : Queues().loopActions) {
        if (!e.stopped && e.tag == tag) return true;
    }
    return false;
}

void DelayGame::Update() {
    // A failing action ends this tick where it failed; the rest waits for the next one.
    engine::GuardedCall("Tallmoor.DelayGame.Update", [] { Tick(); });
}

void DelayGame::Tick() {
    State& s = Queues();
    DrainIncoming(s);
    s.currentTime = engine::Time::time();
    if (!RunOneShots(s)) return;
    if (!RunSustained(s)) return;
    RunLoops(s);
}

}  // namespace Tallmoor
