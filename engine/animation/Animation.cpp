/*
 * Plays named clips on a game object and blends the enabled ones by weight. States are built from
 * the serialized clips on first use and stay in the list for the component's life, so pointers to
 * them hold as long as it does. Play, CrossFade and Stop only change state flags, times and
 * weights; UpdateAll then runs Advance on the enabled components. Advance moves fades and time,
 * samples the pose, stops ended states and fires events, in that order.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/core/LiveSet.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_REGISTER(Animation, "engine.Animation")

namespace {

LiveSet<Animation>& Live() {
    static LiveSet<Animation> live;
    return live;
}

}  // namespace

void Animation::Bind(TypeBuilder<Animation>& b) {
    b.Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically);
    // Stop is overloaded, so each cast tells the builder which of the two is meant.
    b.Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop))
        .Method("Stop", static_cast<void (Animation::*)(const std::string&)>(&Animation::Stop));
}

std::string Animation::Who() const { return "Animation on '" + GetName() + "'"; }

// Runs its body once. Later edits to clip or clips add no states; AddClip does that.
void Animation::EnsureStates() {
    if (built_) return;
    built_ = true;
    for (size_t i = 0; i < clips.size(); ++i) {
        AnimationClip* c = clips[i].Get();
        if (!c) {
            Log::Warning(Who() + ": clip " + std::to_string(i) + " is missing; it is left out");
            continue;
        }
        // The first clip with a given name wins; a later one of the same name is left out without
        // a warning.
        if (!Find(c->GetName())) AddState(c, c->GetName());
    }
    if (AnimationClip* c = clip.Get()) {
        // The default clip is often in the list too, so it gets its own state only when neither
        // the clip nor its name is there yet.
        const bool listed =
            std::any_of(states_.begin(), states_.end(), [c](const auto& s) { return s->clip_.Get() == c; });
        if (!listed && !Find(c->GetName())) AddState(c, c->GetName());
    }
}

AnimationState* Animation::Find(const std::string& name) {
    for (const auto& s : states_) {
        if (s->name_ == name) return s.get();
    }
    return nullptr;
}

AnimationState* Animation::Require(const std::string& name) {
    EnsureStates();
    if (AnimationState* s = Find(name)) return s;
    // insert reports whether the name was new, so a script asking for the same missing state each
    // frame warns once.
    if (warnedNames_.insert(name).second)
        Log::Warning(Who() + ": no animation state named '" + name + "'; it cannot be played");
    return nullptr;
}

// The caller makes sure the name is free. States are held by unique_ptr, so the returned pointer
// survives growth of the vector.
AnimationState* Animation::AddState(AnimationClip* c, const std::string& name) {
    auto state = std::make_unique<AnimationState>();
    state->name_ = name;
    state->clip_ = Ref<AnimationClip>(c);
    state->wrapMode_ = c->wrapMode();
    states_.push_back(std::move(state));
    return states_.back().get();
}

// Rewinds as well as disables, so the next start begins at time zero. The weight is left alone;
// Play and CrossFade set it when they start the state again.
void Animation::StopState(AnimationState& s) {
    s.enabled_ = false;
    s.time_ = 0;
    s.fresh_ = false;
    s.fading_ = false;
    s.stopWhenFaded_ = false;
}

// A running state is not restarted: playing it again keeps its time. The fresh mark is handed to
// CollectEvents on the first advance after a start.
void Animation::StartState(AnimationState& s) {
    if (s.enabled_) return;
    s.enabled_ = true;
    s.fresh_ = true;
}

// Starts from the current weight, so a fade that interrupts another one continues without a jump.
void Animation::FadeState(AnimationState& s, float to, float length, bool stopWhenFaded) {
    s.fading_ = true;
    s.fadeFrom_ = s.weight_;
    s.fadeTo_ = to;
    s.fadeLength_ = length;
    s.fadeElapsed_ = 0;
    s.stopWhenFaded_ = stopWhenFaded;
}

bool Animation::Play() {
    EnsureStates();
    AnimationClip* c = clip.Get();
    if (!c) return false;
    // AddClip can register a clip under another name, so the default clip is searched for by
    // identity before its own name is tried.
    for (const auto& s : states_) {
        if (s->clip_.Get() == c) return Play(s->name_);
    }
    return Play(c->GetName());
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = Require(name);
    if (!target) return false;
    // The other states are cut off at once, and the target below takes full weight even if it was
    // in the middle of a fade.
    for (const auto& s : states_) {
        if (s.get() != target && s->enabled_) StopState(*s);
    }
    StartState(*target);
    target->weight_ = 1;
    target->fading_ = false;
    target->stopWhenFaded_ = false;
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
    // Written as a negation so that NaN, like zero and negative lengths, switches at once.
    if (!(fadeLength > 0)) {
        Play(name);
        return;
    }
    AnimationState* target = Require(name);
    if (!target) return;
    // Only a stopped target starts from weight 0; one already playing fades up from the weight it
    // has.
    if (!target->enabled_) {
        StartState(*target);
        target->weight_ = 0;
    }
    FadeState(*target, 1, fadeLength, false);
    for (const auto& s : states_) {
        // With a fade of 0.5 s and a step of 0.125 s, a state at weight 1 drops to 0.75 while a
        // newly started target rises to 0.25. At the end the old state is stopped.
        if (s.get() != target && s->enabled_) FadeState(*s, 0, fadeLength, true);
    }
}

void Animation::Stop() {
    for (const auto& s : states_) StopState(*s);
}

void Animation::Stop(const std::string& name) {
    EnsureStates();
    if (AnimationState* s = Find(name)) StopState(*s);
}

bool Animation::IsPlaying(const std::string& name) {
    EnsureStates();
    const AnimationState* s = Find(name);
    return s && s->enabled_;
}

bool Animation::isPlaying() {
    EnsureStates();
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

AnimationState* Animation::GetState(const std::string& name) {
    EnsureStates();
    return Find(name);
}

std::vector<AnimationState*> Animation::States() {
    EnsureStates();
    std::vector<AnimationState*> out;
    for (const auto& s : states_) out.push_back(s.get());
    return out;
}

void Animation::AddClip(AnimationClip* c, const std::string& name) {
    EnsureStates();
    if (!c) {
        Log::Warning(Who() + ": AddClip with no clip for '" + name + "'");
        return;
    }
    // A name already in use keeps its state, so time, weight and playing status carry over to the
    // new clip.
    if (AnimationState* s = Find(name)) {
        s->clip_ = Ref<AnimationClip>(c);
        s->wrapMode_ = c->wrapMode();
        return;
    }
    AddState(c, name);
}

void Animation::AddClip(AnimationClip* c) {
    if (!c) {
        Log::Warning(Who() + ": AddClip with no clip");
        return;
    }
    AddClip(c, c->GetName());
}

int Animation::GetClipCount() {
    EnsureStates();
    return static_cast<int>(states_.size());
}

void Animation::Start() {
    started_ = true;
    if (playAutomatically) Play();
}

void Animation::OnEnable() {
    Live().Add(this);
    // The first time, Start plays: sibling components may still switch automatic play off.
    if (started_ && playAutomatically) Play();
}

// Only takes the component out of the update. Its states stay enabled and keep their times, so an
// animation resumes where it was once the component is enabled again.
void Animation::OnDisable() { Live().Remove(this); }

void Animation::SampleStates() {
    GameObject* go = gameObject();
    if (!go) return;
    for (const auto& s : states_) {
        AnimationClip* c = s->clip_.Get();
        if (!s->enabled_ || !c) continue;
        // The state's time runs on unwrapped and is folded into the clip only here. Contributions
        // are gathered first and written to the object together by Apply.
        bindings_.Add(*c, AnimationClip::WrapTime(s->time_, s->EffectiveWrapMode(), c->length()), s->weight_);
    }
    bindings_.Apply(*go);
}

void Animation::Sample() {
    EnsureStates();
    SampleStates();
}

void Animation::Advance(float dt) {
    EnsureStates();
    const double tol = AnimationClip::TIME_TOLERANCE;
    std::vector<AnimationState*> ended;
    std::vector<AnimationEvent> events;
    std::vector<const AnimationEvent*> passed;
    for (const auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled_) continue;
        if (s.fading_) {
            s.fadeElapsed_ += dt;
            const float f = s.fadeLength_ > 0 ? std::min(1.0f, s.fadeElapsed_ / s.fadeLength_) : 1.0f;
            s.weight_ = s.fadeFrom_ + (s.fadeTo_ - s.fadeFrom_) * f;
            if (f >= 1) {
                s.fading_ = false;
                // A state that has faded out stops before its time moves, so in this step it adds
                // neither a pose nor events.
                if (s.stopWhenFaded_ && s.weight_ <= 0) {
                    StopState(s);
                    continue;
                }
            }
        }
        AnimationClip* c = s.clip_.Get();
        // CollectEvents needs the times before and after the step to tell which events were
        // passed. A negative speed makes the step run backwards.
        const double from = s.time_;
        const double step = static_cast<double>(dt) * s.speed_;
        s.time_ += step;
        if (!c) continue;
        const WrapMode mode = s.EffectiveWrapMode();
        const double len = c->length();
        if (mode == WrapMode::Once) {
            // Only moving off an end stops the state: a head parked at the end by hand stays.
            if (step > 0 && s.time_ + tol >= len) {
                // In a clip of 2 s, a head at 1.9 moved by 0.2 reaches 2.1 and is set back to 2.
                // The state is only noted here, because stopping it now would rewind it and its
                // last pose would never be sampled.
                s.time_ = len;
                ended.push_back(&s);
            } else if (step < 0 && s.time_ - tol <= 0) {
                s.time_ = 0;
                ended.push_back(&s);
            }
        }
        passed.clear();
        c->CollectEvents(from, s.time_, mode, s.fresh_, passed);
        s.fresh_ = false;
        // Events are copied, since a receiver could replace or destroy the clip that the collected
        // pointers lead into.
        for (const AnimationEvent* e : passed) events.push_back(*e);
    }
    // Sampling may run enable hooks (an animated "enabled"), which may destroy anything.
    const Ref<Animation> self(this);
    SampleStates();
    if (!self) return;
    for (AnimationState* s : ended) StopState(*s);
    // Events last: a receiver may play, stop or destroy anything, this component included.
    for (const auto& e : events) {
        // Checked before each event, because the one before may have destroyed the component or
        // its object; the remaining events are then dropped.
        if (!self || !gameObject() || !gameObject()->IsAlive()) break;
        AnimationClip::Fire(e, *gameObject());
    }
}

void Animation::UpdateAll(float dt) {
    // Each component is guarded on its own, so an exception in one does not keep the others from
    // advancing.
    Live().ForEachLive([dt](Animation& a) { GuardedCall("Animation.Update", [&] { a.Advance(dt); }); });
}

void Animation::ResetAll() { Live().Clear(); }

}  // namespace engine
