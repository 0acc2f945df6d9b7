#include "engine/EngineHooks.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/events/EventSystem.h"

namespace engine {

void InstallEngineHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;

    Engine::AddPhaseHook(EnginePhase::Input, HookPriority::PointerEvents, "EventSystem.Process", [] {
        if (EventSystem* system = EventSystem::current()) system->Process();
    });
    // After the canvas's pointer events, as the frame's other input.
    Engine::AddPhaseHook(EnginePhase::Input, HookPriority::ColliderMouseEvents, "Physics2D.SendMouseEvents",
                         [] { Physics2D::SendMouseEvents(); });
    // After the fixed updates, whose forces and moves it applies.
    Engine::AddPhaseHook(EnginePhase::FixedStep, HookPriority::Physics, "Physics2D.Simulate",
                         [] { Physics2D::Simulate(Time::fixedDeltaTime()); });
    // Tweens before everything that reads them (forms, procedures, scripts' Update).
    Engine::AddPhaseHook(EnginePhase::BeforeUpdate, HookPriority::Tweens, "Tweens.Update", [] { Tweens::Update(); });
    // Real time, not game time: sound does not stop with the time scale.
    Engine::AddPhaseHook(EnginePhase::BeforeUpdate, HookPriority::Audio, "AudioSource.UpdateAll",
                         [] { AudioSource::UpdateAll(Time::unscaledDeltaTime()); });
    // Clips after every script hook of the frame, so their pose is what the frame shows.
    Engine::AddPhaseHook(EnginePhase::AfterLateUpdate, HookPriority::AnimationClips, "Animation.UpdateAll",
                         [] { Animation::UpdateAll(Time::deltaTime()); });
    Engine::AddPhaseHook(EnginePhase::AfterLateUpdate, HookPriority::Animators, "Animator.UpdateAll",
                         [] { Animator::UpdateAll(Time::deltaTime()); });
    // Layout last: it places what the scripts and the clips left.
    Engine::AddPhaseHook(EnginePhase::AfterLateUpdate, HookPriority::Layout, "LayoutRebuilder.UpdateFrame",
                         [] { LayoutRebuilder::UpdateFrame(); });

    Engine::AddResetHook([] {
        EventSystem::ResetAll();
        LayoutRebuilder::Reset();
        Tweens::Reset();
        Animation::ResetAll();
        Animator::ResetAll();
        AudioSource::ResetAll();
        AudioSettings::ResetAll();
        Physics2D::Reset();
    });
}

}  // namespace engine
