// The animation module's share of the engine frame and of a world reset.
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

[[maybe_unused]] const bool hooked = [] {
    // Tweens before the updates, so Update sees this frame's values.
    Engine::AddPhaseHook(EnginePhase::BeforeUpdate, [] { Tweens::Update(); });
    // Clips after every script hook of the frame, so their pose is what the frame shows.
    Engine::AddPhaseHook(EnginePhase::AfterLateUpdate, [] {
        Animation::UpdateAll(Time::deltaTime());
        Animator::UpdateAll(Time::deltaTime());
    });
    Engine::AddResetHook([] {
        Tweens::Reset();
        Animation::ResetAll();
        Animator::ResetAll();
    });
    return true;
}();

}  // namespace
}  // namespace engine
