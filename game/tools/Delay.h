#pragma once
// The wall-clock timer: actions run once their local wall-clock due instant has come,
// checked every 100 ms on a timer thread that the first Inst starts.
#include <functional>

#include "game/tools/Single.h"

namespace Tallmoor {

class Delay : public Single<Delay> {
public:
    using Action = std::function<void()>;

    ~Delay() override;

    // Runs `action` once `time` seconds of wall-clock time have passed. Safe from any thread.
    static void Add(Action action, float time = 0);
    // One pass over the pending actions, newest first; the timer thread calls it.
    static void Tick();

    // Tests drive Tick themselves: with false, Inst starts no timer thread.
    static void SetAutoStartForTests(bool autoStart);
    static bool IsTimerRunning();

protected:
    void Initialization() override;

private:
    friend class Single<Delay>;
    Delay() = default;
};

}  // namespace Tallmoor
