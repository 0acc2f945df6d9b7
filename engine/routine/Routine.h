#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   engine::Routine Blink() {
//       co_await engine::WaitForSeconds(0.5f);
//       ...
//   }
//   StartCoroutine(Blink());
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine starts it on the same owner and waits for it to finish.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, FixedStep, EndOfFrame, Condition, Other };

// A started routine; shared with the handle StartCoroutine returns.
struct RoutineState {
    Routine::Handle handle;
    Ref<Behaviour> owner;
    std::string where;
    WaitKind wait = WaitKind::None;
    double until = 0;   // scaled or real time to reach
    int waitFrame = 0;  // frame in which the wait began
    std::function<bool()> condition;
    bool conditionValue = true;  // true: wait until condition holds; false: while it holds
    std::shared_ptr<RoutineState> other;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

// The handle StartCoroutine returns: stop it, test it, or await it from another routine.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const { return state_ && !state_->done; }
    bool Valid() const { return static_cast<bool>(state_); }
    const std::shared_ptr<RoutineState>& State() const { return state_; }

    bool await_ready() const noexcept { return !state_ || state_->done; }
    void await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

namespace detail {
struct WaitAwaiter {
    explicit WaitAwaiter(WaitKind k, double s = 0, std::function<bool()> c = {}, bool v = true)
        : kind(k), seconds(s), condition(std::move(c)), conditionValue(v) {}
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool conditionValue = true;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume next frame, after the updates.
inline detail::WaitAwaiter NextFrame() { return detail::WaitAwaiter(WaitKind::NextFrame); }
// Resume once this many seconds of scaled time have passed (never in the same frame).
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return detail::WaitAwaiter(WaitKind::ScaledSeconds, seconds);
}
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return detail::WaitAwaiter(WaitKind::RealSeconds, seconds);
}
inline detail::WaitAwaiter WaitForFixedUpdate() { return detail::WaitAwaiter(WaitKind::FixedStep); }
inline detail::WaitAwaiter WaitForEndOfFrame() { return detail::WaitAwaiter(WaitKind::EndOfFrame); }
// Checked once per frame, from the next frame on. A condition that captures by value is built
// in its own statement, not inside the co_await (g++ 12 destroys that lambda twice;
// scripts/check-coroutines refuses it).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> c) {
    return detail::WaitAwaiter(WaitKind::Condition, 0, std::move(c), true);
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> c) {
    return detail::WaitAwaiter(WaitKind::Condition, 0, std::move(c), false);
}

// The frame loop's side of routines.
class RoutineScheduler {
public:
    static std::shared_ptr<RoutineState> Start(Behaviour& owner, Routine routine);
    // By value: finishing a routine may destroy the handle the caller passed in.
    static void Stop(std::shared_ptr<RoutineState> state);
    static void StopAll(const Behaviour& owner);
    static size_t RunningCount();

    // Called by the engine in its phases.
    static void AfterFixedStep();
    static void AfterUpdate();
    static void EndOfFrame();
    static void Reset();

    static void Resume(const std::shared_ptr<RoutineState>& state);

private:
    static void Finish(const std::shared_ptr<RoutineState>& state);
};

}  // namespace engine
