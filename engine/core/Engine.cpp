#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct Hook {
    std::uint64_t token;
    EnginePhase phase;
    int priority;
    std::string name;
    std::function<void()> fn;
    bool live = true;  // cleared on removal; swept after the frame
};

struct State {
    std::vector<Hook> hooks;  // by phase, then priority, then order of adding
    std::vector<Hook> added;  // added while hooks run; merged after that pass
    int runningHooks = 0;     // passes in progress
    std::uint64_t next = 1;
    std::vector<std::function<void()>> resets;
    std::int64_t fixedSteps = 0;
    bool hooksHaveHoles = false;
    std::function<void(std::string_view)> trace;
};

State& S() {
    static State s;
    return s;
}

void Trace(std::string_view step) {
    if (S().trace) S().trace(step);
}

void Insert(Hook hook) {
    auto& hooks = S().hooks;
    // After every hook of the same phase and priority: equal priorities keep their order.
    const auto at = std::upper_bound(hooks.begin(), hooks.end(), hook, [](const Hook& a, const Hook& b) {
        if (a.phase != b.phase) return a.phase < b.phase;
        return a.priority < b.priority;
    });
    hooks.insert(at, std::move(hook));
}

void RunHooks(EnginePhase phase) {
    // The list does not change during the pass (additions wait, removals only clear the
    // flag), so a hook is called in place and a frame allocates nothing here.
    State& s = S();
    s.runningHooks += 1;
    for (const Hook& h : s.hooks) {
        if (h.phase != phase || !h.live) continue;
        Trace(h.name);
        GuardedCall(h.name, h.fn);
    }
    s.runningHooks -= 1;
    if (s.runningHooks == 0 && !s.added.empty()) {
        std::vector<Hook> added = std::move(s.added);
        s.added.clear();
        for (auto& h : added) {
            if (h.live) Insert(std::move(h));
        }
    }
}

}  // namespace

void Engine::Step(float dt) {
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    Time::frameCount_ += 1;
    Time::unscaledDeltaTime_ = dt;
    Time::deltaTime_ = dt * Time::timeScale_;
    Time::unscaledTime_ += dt;
    Time::realtime_ += dt;
    Time::time_ += Time::deltaTime_;

    Trace("MainThread.Drain");
    MainThread::Drain();
    Trace("Input.BeginFrame");
    Input::BeginFrame();
    RunHooks(EnginePhase::Input);
    Trace("World.RunStarts");
    World::RunStarts();

    // Fixed steps of scaled time: none while time stands still.
    const double fixed = Time::fixedDeltaTime_;
    const float frameDelta = Time::deltaTime_;
    while ((S().fixedSteps + 1) * fixed <= Time::time_ + 1e-7) {
        S().fixedSteps += 1;
        Time::fixedTime_ = S().fixedSteps * fixed;
        Time::inFixedStep_ = true;
        Time::deltaTime_ = Time::fixedDeltaTime_;
        Trace("World.RunFixedUpdate");
        World::RunFixedUpdate();
        RunHooks(EnginePhase::FixedStep);
        Trace("Routines.AfterFixedStep");
        RoutineScheduler::AfterFixedStep();
        Time::inFixedStep_ = false;
        Time::deltaTime_ = frameDelta;
    }

    RunHooks(EnginePhase::BeforeUpdate);
    Trace("World.RunUpdate");
    World::RunUpdate();
    Trace("Routines.AfterUpdate");
    RoutineScheduler::AfterUpdate();
    Trace("World.RunLateUpdate");
    World::RunLateUpdate();
    RunHooks(EnginePhase::AfterLateUpdate);
    Trace("Routines.EndOfFrame");
    RoutineScheduler::EndOfFrame();
    RunHooks(EnginePhase::EndOfFrame);
    Trace("World.ProcessPendingDestroys");
    World::ProcessPendingDestroys();
    if (S().hooksHaveHoles && S().runningHooks == 0) {
        std::erase_if(S().hooks, [](const Hook& h) { return !h.live; });
        S().hooksHaveHoles = false;
    }
}

void Engine::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

std::uint64_t Engine::AddPhaseHook(EnginePhase phase, int priority, std::string name, std::function<void()> hook) {
    State& s = S();
    const auto token = s.next++;
    if (!hook) return token;
    Hook h{token, phase, priority, std::move(name), std::move(hook)};
    if (s.runningHooks > 0)
        s.added.push_back(std::move(h));
    else
        Insert(std::move(h));
    return token;
}

void Engine::RemovePhaseHook(std::uint64_t token) {
    State& s = S();
    for (auto& h : s.added) {
        if (h.token == token) h.live = false;
    }
    for (auto& h : s.hooks) {
        if (h.token == token && h.live) {
            h.live = false;
            s.hooksHaveHoles = true;
        }
    }
}

void Engine::SetFrameTrace(std::function<void(std::string_view step)> trace) { S().trace = std::move(trace); }

void Engine::AddResetHook(std::function<void()> hook) { S().resets.push_back(std::move(hook)); }

void Engine::ResetWorld() {
    World::Reset();
    RoutineScheduler::Reset();
    MainThread::Clear();
    MainThread::BindToCurrentThread();
    Time::Reset();
    S().fixedSteps = 0;
    Application::Reset();
    Input::Reset();
    // A copy: a hook may register more hooks (a first singleton use); those run next time.
    const auto resets = S().resets;
    for (const auto& reset : resets) GuardedCall("Engine.ResetHook", reset);
}

}  // namespace engine
