#include "engine/core/Engine.h"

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
    std::function<void()> fn;
};

struct State {
    std::vector<Hook> hooks;
    std::uint64_t next = 1;
    std::vector<std::function<void()>> resets;
    std::int64_t fixedSteps = 0;
    bool hooksHaveHoles = false;
};

State& S() {
    static State s;
    return s;
}

void RunHooks(EnginePhase phase) {
    // By index: a hook may add hooks (they run from this pass on) or remove them (cleared
    // in place, swept after the frame), and a frame allocates nothing here.
    auto& hooks = S().hooks;
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].phase != phase || !hooks[i].fn) continue;
        auto fn = hooks[i].fn;
        GuardedCall("Engine.PhaseHook", fn);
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

    MainThread::Drain();
    World::RunStarts();

    // Fixed steps of scaled time: none while time stands still.
    const double fixed = Time::fixedDeltaTime_;
    const float frameDelta = Time::deltaTime_;
    while ((S().fixedSteps + 1) * fixed <= Time::time_ + 1e-7) {
        S().fixedSteps += 1;
        Time::fixedTime_ = S().fixedSteps * fixed;
        Time::inFixedStep_ = true;
        Time::deltaTime_ = Time::fixedDeltaTime_;
        World::RunFixedUpdate();
        RunHooks(EnginePhase::FixedStep);
        RoutineScheduler::AfterFixedStep();
        Time::inFixedStep_ = false;
        Time::deltaTime_ = frameDelta;
    }

    Input::BeginFrame();
    RunHooks(EnginePhase::Input);
    World::RunStarts();
    RunHooks(EnginePhase::BeforeUpdate);
    World::RunUpdate();
    RoutineScheduler::AfterUpdate();
    World::RunLateUpdate();
    RunHooks(EnginePhase::AfterLateUpdate);
    RoutineScheduler::EndOfFrame();
    RunHooks(EnginePhase::EndOfFrame);
    World::ProcessPendingDestroys();
    if (S().hooksHaveHoles) {
        std::erase_if(S().hooks, [](const Hook& h) { return !h.fn; });
        S().hooksHaveHoles = false;
    }
}

void Engine::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

std::uint64_t Engine::AddPhaseHook(EnginePhase phase, std::function<void()> hook) {
    const auto token = S().next++;
    S().hooks.push_back({token, phase, std::move(hook)});
    return token;
}

void Engine::RemovePhaseHook(std::uint64_t token) {
    for (auto& h : S().hooks) {
        if (h.token == token) {
            h.fn = nullptr;
            S().hooksHaveHoles = true;
        }
    }
}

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
