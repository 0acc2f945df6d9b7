#pragma once
// Runs an AnimatorController on its object: parameters (triggers, bools, floats, ints)
// drive transitions between states, each state playing its clip onto the object tree.
//
// Frame timing: live Animators advance in the engine's AfterLateUpdate phase, after every
// legacy Animation, by the frame's scaled time times `speed`. Each frame: the playing
// state (and the one being faded to) advances and a finished fade completes; then, when no
// fade is running, the first transition whose conditions hold is taken: transitions from
// "Any" first, never to the state already playing, then the current state's own, in file
// order. The entered state starts at time 0 and is sampled at 0 that frame. One transition
// per frame; a running fade is not interrupted.
//
// Exit time: a looping state with an exit time below 1 may leave only on the frame its
// normalized time passes n + exitTime; otherwise once normalized time reaches exitTime.
//
// Without a controller every call is a no-op: setters store nothing, getters answer
// false / 0, and the state info is empty. Disabling the Animator resets its parameters and
// returns it to the default state.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/animation/AnimationBindings.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;  // "Base Layer." + name
    // Seconds of state time over the clip length; the integer part counts loops.
    float normalizedTime = 0;
    float length = 0;
    float speed = 0;
    bool loop = false;
    // By the state's name or its full path ("Base Layer.Idle").
    bool IsName(std::string_view name) const;
};

class Animator : public Behaviour {
    ENGINE_OBJECT(Animator, Behaviour)
public:
    Ref<AnimatorController> controller;
    float speed = 1;

    // CRC-32 of the UTF-8 name, as a signed int.
    static int StringToHash(std::string_view name);

    void SetTrigger(int id);
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
    void SetBool(int id, bool value);
    void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    void SetFloat(int id, float value);
    void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
    void SetInteger(int id, int value);
    void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }

    // Enters the state at time 0 at once, ending any fade; an unknown name is one warning.
    void Play(const std::string& stateName);
    // Layer 0 only; other layers answer an empty info.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    static void Bind(TypeBuilder<Animator>& b);

    // The engine's frame hook: advances every live Animator by dt seconds.
    static void UpdateAll(float dt);
    static void ResetAll();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        bool flag = false;  // bools and triggers
        float number = 0;
        int integer = 0;
    };
    struct Playing {
        int state = -1;
        double time = 0;
        bool fresh = false;
    };

    void Advance(float dt);
    void EnsureStarted(AnimatorController& c);
    void Enter(int state, float duration);
    bool Holds(const AnimatorTransition& t, double prevNorm, double curNorm) const;
    void Consume(const AnimatorTransition& t);
    double StateLength(AnimatorController& c, int state) const;
    void Step(AnimatorController& c, Playing& p, double step, std::vector<AnimationEvent>& events);
    void SampleStates(AnimatorController& c);

    std::unordered_map<int, Param> params_;
    Ref<AnimatorController> startedWith_;
    Playing current_;
    Playing next_;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    AnimationBindings bindings_{"Animator"};
    std::set<std::string, std::less<>> warnedNames_;
};

}  // namespace engine
