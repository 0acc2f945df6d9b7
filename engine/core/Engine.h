#pragma once
// One frame of the engine, in order: the main-thread inbox, starts, fixed steps
// (with physics), input, updates, routines, late updates, end-of-frame routines,
// deferred destroys.
#include <cstdint>
#include <functional>

namespace engine {

enum class EnginePhase { FixedStep, Input, BeforeUpdate, AfterLateUpdate, EndOfFrame };

class Engine {
public:
    static void Step(float dt);
    // Steps `frames` frames of `dt` each.
    static void Run(int frames, float dt);

    // Later layers plug their per-frame work into a phase (physics, input, rendering).
    static std::uint64_t AddPhaseHook(EnginePhase phase, std::function<void()> hook);
    static void RemovePhaseHook(std::uint64_t token);

    // Work to undo when a fresh world is made (static state of singletons and the like).
    static void AddResetHook(std::function<void()> hook);
    // A fresh world: no objects, no routines, clock at zero, inbox empty, then every
    // reset hook. For tests and tools.
    static void ResetWorld();
};

}  // namespace engine
