/*
 * Holds one clip state at speed 0 and moves its time by hand. Awake finds the state and keeps it
 * in animationState; the methods that touch the clip go through that reference and do nothing when
 * it is empty. The jumps write the time once, while PlayToProgress gives the state a signed speed
 * and leaves PlayRoutine watching for the target to be crossed.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicAnimationController.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicAnimationController, "Tallmoor.LevelLogicAnimationController")

void LevelLogicAnimationController::Bind(engine::TypeBuilder<LevelLogicAnimationController>& b) {
    b.Field("animName", &LevelLogicAnimationController::animName)
        .Field("speed", &LevelLogicAnimationController::speed)
        .Field("playEndEvent", &LevelLogicAnimationController::playEndEvent);
    b.Method("NextFrame", &LevelLogicAnimationController::NextFrame)
        .Method("LastFrame", &LevelLogicAnimationController::LastFrame)
        .Method("SetProgress", &LevelLogicAnimationController::SetProgress)
        .Method("SetSpeed", &LevelLogicAnimationController::SetSpeed)
        .Method("PlayToProgress", &LevelLogicAnimationController::PlayToProgress)
        .Method("Stop", &LevelLogicAnimationController::Stop);
}

void LevelLogicAnimationController::Awake() {
    auto* animation = GetComponent<engine::Animation>();
    if (!animation) {
        Logger::Warn("[LevelLogicAnimationController] '" + GetName() + "' has no animation; it drives nothing.");
        return;
    }
    // Otherwise the animation could start its default clip by itself and move the time set here.
    animation->playAutomatically = false;
    engine::AnimationState* state = nullptr;
    if (animName.empty()) {
        const auto states = animation->States();
        // An animation without states leaves `state` null and ends in the warning below.
        if (!states.empty()) {
            state = states.front();
            animName = state->name();
        }
    } else {
        state = animation->GetState(animName);
    }
    if (!state) {
        Logger::Warn("[LevelLogicAnimationController] '" + GetName() + "' has no clip state '" + animName +
                     "'; it drives nothing.");
        return;
    }
    // With speed 0 an enabled state stays at the time it was given.
    state->SetSpeed(0);
    animationState = engine::Ref<engine::AnimationState>(state);
}

// Enables the state at every call, because the animation disables one that ran off its end.
engine::AnimationState* LevelLogicAnimationController::Show() {
    engine::AnimationState* state = animationState.Get();
    if (!state) return nullptr;
    state->SetEnabled(true);
    state->SetWeight(1);
    return state;
}

void LevelLogicAnimationController::NextFrame() {
    // In a 1 s clip at 0.99 s the step would reach about 1.007 s; the cap sets 1 s.
    if (engine::AnimationState* s = Show()) s->SetTime(std::min(s->time() + FRAME_STEP, s->length()));
}

void LevelLogicAnimationController::LastFrame() {
    if (engine::AnimationState* s = Show()) s->SetTime(std::max(s->time() - FRAME_STEP, 0.0f));
}

void LevelLogicAnimationController::SetProgress(float progress) {
    if (engine::AnimationState* s = Show()) s->SetTime(std::clamp(progress, 0.0f, 1.0f) * s->length());
}

void LevelLogicAnimationController::SetSpeed(float value) { speed = value; }

// At normalized time 0.75 a target of 0.25 gets -speed; a target equal to the current time gets
// +speed.
void LevelLogicAnimationController::PlayToProgress(float progress) {
    engine::AnimationState* s = Show();
    if (!s) return;
    // normalizedTime reads 0 for an empty clip instead of dividing by its zero length.
    s->SetSpeed(progress < s->normalizedTime() ? -speed : speed);
    StartCoroutine(PlayRoutine(progress));
}

engine::Routine LevelLogicAnimationController::PlayRoutine(float progress) {
    const engine::Ref<engine::AnimationState> state = animationState;
    // Needs no null check: the routine is started only after Show has found the state.
    const float target = state->length() * progress;
    float previous = state->time();
    co_await engine::WaitForFixedUpdate();
    while (engine::AnimationState* s = state.Get()) {
        const float now = s->time();
        // A state that ran off its end is disabled by the animation: it has arrived too.
        if (!s->enabled() || (target >= std::min(now, previous) && target <= std::max(now, previous))) {
            // A step rarely lands on the target: with a target of 1 s, a move from 0.98 to 1.01 s
            // encloses it and is set back to 1 s.
            s->SetTime(target);
            s->SetSpeed(0);
            // Raised after the freeze, so a listener that starts another play keeps the speed it
            // sets.
            playEndEvent.Invoke(progress);
            co_return;
        }
        previous = now;
        co_await engine::WaitForFixedUpdate();
    }
}

// Leaves Show out, so stopping enables nothing. A PlayRoutine left waiting could take a later
// SetProgress across its target for an arrival.
void LevelLogicAnimationController::Stop() {
    if (engine::AnimationState* s = animationState.Get()) s->SetSpeed(0);
    StopAllCoroutines();
}

}  // namespace Tallmoor
