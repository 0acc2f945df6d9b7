#include "game/tools/Delay.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/util/DateTime.h"

namespace Tallmoor {
namespace {

struct Entry {
    Delay::Action action;
    engine::DateTime due;
};

struct Timer {
    std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    bool stop = false;
};

struct State {
    // The list is shared between the adding threads and the timer thread.
    std::mutex mutex;
    std::vector<Entry> actions;
    // One tick at a time, whoever calls it.
    std::mutex tickMutex;
    Timer timer;
    std::mutex timerControl;
    bool autoStart = true;
    std::once_flag exitHook;
};

// Never destroyed: the timer thread may still read it while statics are torn down.
State& Shared() {
    static State* s = new State();
    return *s;
}

[[maybe_unused]] const bool resetReady = [] {
    engine::Engine::AddResetHook([] {
        std::lock_guard lock(Shared().mutex);
        Shared().actions.clear();
    });
    return true;
}();

void TimerLoop() {
    Timer& t = Shared().timer;
    std::unique_lock lock(t.mutex);
    while (!t.wake.wait_for(lock, std::chrono::milliseconds(100), [&t] { return t.stop; })) {
        lock.unlock();
        Delay::Tick();
        lock.lock();
    }
}

void StopTimer() {
    State& s = Shared();
    std::lock_guard control(s.timerControl);
    Timer& t = s.timer;
    if (!t.thread.joinable()) return;
    {
        std::lock_guard lock(t.mutex);
        t.stop = true;
    }
    t.wake.notify_all();
    // An action on the timer thread that tears the timer down cannot wait for itself.
    if (t.thread.get_id() == std::this_thread::get_id()) {
        t.thread.detach();
    } else {
        t.thread.join();
    }
}

void StartTimer() {
    State& s = Shared();
    // Touch what a tick reads before the exit hook goes in, so the hook runs (and joins
    // the thread) before those statics are destroyed.
    (void)engine::DateTime::Now();
    engine::Log::Unsubscribe(0);
    std::call_once(s.exitHook, [] { std::atexit(StopTimer); });
    std::lock_guard control(s.timerControl);
    Timer& t = s.timer;
    if (t.thread.joinable()) return;
    {
        std::lock_guard lock(t.mutex);
        t.stop = false;
    }
    t.thread = std::thread(TimerLoop);
}

// A due instant for `time` seconds from now; a delay past the calendar never comes.
engine::DateTime DueAfter(float time) {
    const engine::DateTime now = engine::DateTime::Now();
    if (std::isnan(time)) return now;
    try {
        return now.AddSeconds(time);
    } catch (const std::exception&) {
        return time > 0 ? engine::DateTime::MaxValue() : engine::DateTime::MinValue();
    }
}

}  // namespace

Delay::~Delay() { StopTimer(); }

void Delay::Initialization() {
    if (Shared().autoStart) StartTimer();
}

void Delay::Add(Action action, float time) {
    if (!action) return;
    Entry entry{std::move(action), DueAfter(time)};
    std::lock_guard lock(Shared().mutex);
    Shared().actions.push_back(std::move(entry));
}

void Delay::Tick() {
    State& s = Shared();
    std::lock_guard tick(s.tickMutex);
    const engine::DateTime now = engine::DateTime::Now();
    size_t i = 0;
    {
        std::lock_guard lock(s.mutex);
        i = s.actions.size();
    }
    // Only the tick removes entries and adds only append, so the index stays valid
    // between the locked steps; the action itself runs unlocked and may add more.
    for (;;) {
        Action run;
        {
            std::lock_guard lock(s.mutex);
            if (i > s.actions.size()) i = s.actions.size();  // cleared by a reset
            while (i > 0) {
                --i;
                if (s.actions[i].due <= now) {
                    run = std::move(s.actions[i].action);
                    s.actions.erase(s.actions.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
        }
        if (!run) return;
        // A failing action ends this tick; the rest waits for the next one.
        if (!engine::GuardedCall("Tallmoor.Delay.Tick", run)) return;
    }
}

void Delay::SetAutoStartForTests(bool autoStart) { Shared().autoStart = autoStart; }

bool Delay::IsTimerRunning() {
    std::lock_guard control(Shared().timerControl);
    return Shared().timer.thread.joinable();
}

}  // namespace Tallmoor
