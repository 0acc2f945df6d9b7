#pragma once
// The legacy animation player: named clip states, played one at a time (Play stops the
// others) or cross-faded, sampled onto the object tree once per frame.
//
// Frame timing: every live Animation advances by the frame's scaled time in the engine's
// AfterLateUpdate phase, after all Update and LateUpdate hooks, so a Play from any hook
// of a frame shows in that frame's pose and the state has advanced by that frame's time.
// Order within the advance: weights fade, times move, the states are sampled, states that
// ran off their end stop, then the events passed this frame fire.
//
// Wrap modes: Once (and Default) samples the last frame on the frame it reaches the end
// (the first frame when playing backwards), fires the events up to and including the
// end, then stops: enabled false, time back to 0, so the next Play starts over; the
// properties keep the last pose. Loop and PingPong wrap and fire each event once per
// pass. ClampForever keeps playing and keeps showing the last frame.
//
// Play of a state that is already playing does not rewind it; Stop rewinds.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimationBindings.h"
#include "engine/animation/AnimationState.h"
#include "engine/scene/Component.h"

namespace engine {

class Animation : public Behaviour {
    ENGINE_OBJECT(Animation, Behaviour)
public:
    // The default clip, for Play() and automatic play.
    Ref<AnimationClip> clip;
    std::vector<Ref<AnimationClip>> clips;
    // Plays the default clip at start, and again each time the component is enabled later.
    bool playAutomatically = true;

    // Plays the default clip; false when there is none.
    bool Play();
    // Stops every other state; false (one warning per name) when there is no such state.
    bool Play(const std::string& name);
    // Fades the state in to weight 1 and every other playing state out to 0 (and stops it)
    // over fadeLength seconds; 0 or less plays at once.
    void CrossFade(const std::string& name, float fadeLength = 0.3f);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name);
    // Any state enabled.
    bool isPlaying();
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    // nullptr when there is no such state (no warning).
    AnimationState* GetState(const std::string& name);
    // In the order of `clips`, then the default clip if it is not among them, then added clips.
    std::vector<AnimationState*> States();
    // Writes the pose of every enabled state at its current time, now; fires nothing.
    void Sample();
    // A state named `name` for the clip; an existing state of that name takes the new clip.
    void AddClip(AnimationClip* clip, const std::string& name);
    void AddClip(AnimationClip* clip);
    int GetClipCount();

    static void Bind(TypeBuilder<Animation>& b);

    // The engine's frame hook: advances every live Animation by dt seconds.
    static void UpdateAll(float dt);
    static void ResetAll();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureStates();
    AnimationState* Find(const std::string& name);
    AnimationState* Require(const std::string& name);
    AnimationState* AddState(AnimationClip* clip, const std::string& name);
    static void StopState(AnimationState& s);
    static void StartState(AnimationState& s);
    static void FadeState(AnimationState& s, float to, float length, bool stopWhenFaded);
    void Advance(float dt);
    void SampleStates();
    std::string Who() const;

    std::vector<std::unique_ptr<AnimationState>> states_;
    bool built_ = false;
    bool started_ = false;
    AnimationBindings bindings_{"Animation"};
    std::set<std::string, std::less<>> warnedNames_;
};

}  // namespace engine
