#pragma once
// The frame loop, and the one place that says what a frame does, in order.
//
// One Engine::Step(dt):
//   1. MainThread.Drain            actions posted from other threads
//   2. Input.BeginFrame            this frame's keys, touches and mouse
//   3. Input phase hooks           EventSystem.Process (pointer events, clicks)
//   4. World.RunStarts             Start of every live behaviour not started yet: after the
//                                  input, so that a component made by a click or posted
//                                  from a thread starts before its first fixed step and
//                                  its first update; once per frame.
//   5. fixed steps, each:          World.RunFixedUpdate, FixedStep phase hooks,
//                                  Routines.AfterFixedStep (none while time stands still)
//   6. BeforeUpdate phase hooks    Sdk.RunQueuedWork     the SDK's thread hands over
//                                  AssetPacks.Step       the pack service's requests move on
//                                  Tweens.Update         values of this frame, read below
//                                  AudioSource.UpdateAll play positions of this frame
//                                  Resource.Update       finished loads call back
//                                  EventPool.Update      queued events, load callbacks' too
//                                  UI.Update             forms see tweens, loads, events
//                                  Procedure.Update      the procedure sees the forms
//   7. World.RunUpdate
//   8. Routines.AfterUpdate        routines waiting for a frame, a time or a condition
//   9. World.RunLateUpdate
//  10. AfterLateUpdate hooks       Animation.UpdateAll, Animator.UpdateAll (the pose the
//                                  frame shows, after every script), then
//                                  LayoutRebuilder.UpdateFrame (layout of the final pose)
//  11. Routines.EndOfFrame
//  12. EndOfFrame phase hooks      Sdk.JoinThreads
//  13. World.ProcessPendingDestroys
//
// Within a phase, hooks run by priority (lower first), then in the order they were added.
// Each layer adds its hooks in one install step (engine::InstallEngineHooks,
// framework::InstallFrameworkHooks, device::InstallDeviceHooks); nothing registers itself.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

enum class EnginePhase { FixedStep, Input, BeforeUpdate, AfterLateUpdate, EndOfFrame };

// Named priorities of the installed hooks, in the order they run within their phase.
struct HookPriority {
    static constexpr int First = std::numeric_limits<int>::min();
    // Input
    static constexpr int PointerEvents = 100;
    // BeforeUpdate
    static constexpr int Sdk = 100;
    static constexpr int AssetPacks = 150;
    static constexpr int Tweens = 200;
    static constexpr int Audio = 300;
    static constexpr int Resource = 400;
    static constexpr int EventPool = 500;
    static constexpr int Forms = 600;
    static constexpr int Procedure = 700;
    // AfterLateUpdate
    static constexpr int AnimationClips = 100;
    static constexpr int Animators = 200;
    static constexpr int Layout = 300;
    // EndOfFrame
    static constexpr int SdkThreads = 100;
    static constexpr int Last = std::numeric_limits<int>::max();
};

class Engine {
public:
    static void Step(float dt);
    // Steps `frames` frames of `dt` each.
    static void Run(int frames, float dt);

    // Adds per-frame work to a phase at a priority; `name` is what the log and the frame
    // trace show. A hook added while hooks run takes its place after that phase's pass.
    static std::uint64_t AddPhaseHook(EnginePhase phase, int priority, std::string name, std::function<void()> hook);
    static void RemovePhaseHook(std::uint64_t token);

    // Called with the name of each step of a frame as it starts (the world's passes, the
    // routine passes and each hook): for tests that pin the order. Empty to stop.
    static void SetFrameTrace(std::function<void(std::string_view step)> trace);

    // Work to undo when a fresh world is made (static state of singletons and the like).
    static void AddResetHook(std::function<void()> hook);
    // A fresh world: no objects, no routines, clock at zero, inbox empty, then every
    // reset hook. For tests and tools.
    static void ResetWorld();
};

}  // namespace engine
