#pragma once
// The game-time timer: one-shot actions after seconds of scaled game time, sustained
// actions called every frame with the time they have left, and tagged loops. The
// queues are static, so work can be queued before the instance exists; the instance's
// Update is the tick.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/tools/MonoSingle.h"

namespace Tallmoor {

class DelayGame : public MonoSingle<DelayGame> {
    ENGINE_OBJECT(DelayGame, MonoSingle<DelayGame>)
public:
    using Action = std::function<void()>;
    using SustainedAction = std::function<void(float)>;

    // Runs `action` once when `time` seconds have passed. Safe from any thread.
    static void Add(Action action, float time = 0);
    // Calls `action` every tick with the time left, and a last time with exactly 0.
    static void Add(SustainedAction action, float time);
    // As above, bound to `target`: once the target is destroyed the action is dropped
    // unrun (a sustained one gets no further calls, not even the final 0).
    static void Add(Action action, float time, engine::Ref<engine::Object> target);
    static void Add(SustainedAction action, float time, engine::Ref<engine::Object> target);

    // Runs `action` first after `delay` seconds, then every `interval` seconds counted
    // from the tick in which it last ran.
    static void AddLoop(Action action, float interval, std::string tag = "", float delay = 0);
    // Loops are controlled from the main thread. An empty tag matches nothing.
    static void StopLoop(const std::string& tag);
    static void StopAllLoops();
    static bool IsLoopRunning(const std::string& tag);

protected:
    void Update() override;

private:
    static void Tick();
};

}  // namespace Tallmoor
