/*
 * Setters and derived values of one clip's playback, which also keep the flags that tell the next
 * advance what to do.
 */
#include "engine/animation/AnimationState.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(AnimationState, "engine.AnimationState")

void AnimationState::SetTime(float time) {
    time_ = std::isfinite(time) ? time : 0;
    fresh_ = false;
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? static_cast<float>(time_ / len) : 0;
}

void AnimationState::SetNormalizedTime(float value) { SetTime(value * length()); }

void AnimationState::SetWeight(float weight) {
    weight_ = weight;
    fading_ = false;
    stopWhenFaded_ = false;
}

void AnimationState::SetEnabled(bool enabled) {
    // Only a change from off to on marks a fresh play. SetTime clears the mark, so seeking after
    // enabling drops the event stamped at the play head.
    if (enabled && !enabled_) fresh_ = true;
    enabled_ = enabled;
}

WrapMode AnimationState::EffectiveWrapMode() const {
    if (wrapMode_ != WrapMode::Default) return wrapMode_;
    if (clip_ && clip_->wrapMode() != WrapMode::Default) return clip_->wrapMode();
    return WrapMode::Once;
}

}  // namespace engine
