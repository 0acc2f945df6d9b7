#pragma once
// One clip's playback inside an Animation: its time, speed, weight and wrap mode. Owned by
// the Animation; hold it as Ref<AnimationState>, which empties with its Animation.
#include <string>

#include "engine/animation/AnimationClip.h"

namespace engine {

class Animation;

class AnimationState : public Object {
    ENGINE_OBJECT(AnimationState, Object)
public:
    const std::string& name() const { return name_; }
    std::string GetName() const override { return name_; }
    AnimationClip* clip() const { return clip_.Get(); }

    // Play time in seconds; past the end for a looping state (the clip shows it wrapped).
    float time() const { return static_cast<float>(time_); }
    // Setting it moves the play head without firing the events in between.
    void SetTime(float time);
    float normalizedTime() const;
    void SetNormalizedTime(float value);
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    // Ends any fade in progress.
    float weight() const { return weight_; }
    void SetWeight(float weight);
    // An enabled state plays: it advances, is sampled and fires its events.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Default plays as the clip's own mode, and Once when that is Default as well.
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    WrapMode EffectiveWrapMode() const;
    float length() const { return clip_ ? clip_->length() : 0; }

private:
    friend class Animation;
    std::string name_;
    Ref<AnimationClip> clip_;
    double time_ = 0;
    float speed_ = 1;
    float weight_ = 1;
    bool enabled_ = false;
    WrapMode wrapMode_ = WrapMode::Default;
    // Fires a stamp at the play head itself on the next advance (a fresh play).
    bool fresh_ = false;
    // A fade toward `fadeTo` over `fadeLength` seconds; stops the state at 0 if asked.
    bool fading_ = false;
    float fadeFrom_ = 0, fadeTo_ = 0, fadeLength_ = 0, fadeElapsed_ = 0;
    bool stopWhenFaded_ = false;
};

}  // namespace engine
