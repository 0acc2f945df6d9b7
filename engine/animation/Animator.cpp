/*
 * Plays a controller's states as a state machine. The setters only store parameters under their
 * name hash; Advance moves the current state and the one being faded in, tests transitions when no
 * fade is running, applies the blended pose and last fires the events gathered on the way. A
 * next_.state of 0 or more marks a running fade. EnsureStarted has to run before current_ is used
 * as an index, because its state is -1 until then.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/LiveSet.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_REGISTER(Animator, "engine.Animator")

namespace {

LiveSet<Animator>& Live() {
    static LiveSet<Animator> live;
    return live;
}

// Built once, on the first call. Each entry is the CRC of one byte value, so StringToHash can take
// a whole byte per step instead of eight single bits.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    // The empty name hashes to 0, and an empty info holds 0 in both hashes; without the first test
    // the two would match.
    return hash != 0 && (hash == shortNameHash || hash == fullPathHash);
}

int Animator::StringToHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) crc = CrcTable()[(crc ^ ch) & 0xFF] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

void Animator::Bind(TypeBuilder<Animator>& b) {
    b.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
    b.Method("SetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger))
        .Method("ResetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::ResetTrigger))
        .Method("Play", &Animator::Play);
}

// Parameters are not declared anywhere: the first write creates the entry. Each entry has separate
// flag, number and integer slots, so a value written by SetFloat is not seen by GetInteger, while
// triggers and bools share the flag.
void Animator::SetTrigger(int id) {
    if (controller) params_[id].flag = true;
}
void Animator::ResetTrigger(int id) {
    if (controller) params_[id].flag = false;
}
void Animator::SetBool(int id, bool value) {
    if (controller) params_[id].flag = value;
}
void Animator::SetFloat(int id, float value) {
    if (controller) params_[id].number = value;
}
void Animator::SetInteger(int id, int value) {
    if (controller) params_[id].integer = value;
}

bool Animator::GetBool(int id) const {
    const auto it = params_.find(id);
    return controller && it != params_.end() && it->second.flag;
}
float Animator::GetFloat(int id) const {
    const auto it = params_.find(id);
    return controller && it != params_.end() ? it->second.number : 0.0f;
}
int Animator::GetInteger(int id) const {
    const auto it = params_.find(id);
    return controller && it != params_.end() ? it->second.integer : 0;
}

// Starts over at the default state when the controller differs from the one last started with.
// Parameters are kept across such a swap, so values set before the first Advance still count.
void Animator::EnsureStarted(AnimatorController& c) {
    if (startedWith_.Get() == &c) return;
    startedWith_ = Ref<AnimatorController>(&c);
    current_ = {c.defaultState(), 0, true};
    next_ = {};
}

void Animator::Play(const std::string& stateName) {
    AnimatorController* c = controller.Get();
    if (!c) return;
    const int index = c->FindState(stateName);
    if (index < 0) {
        if (warnedNames_.insert(stateName).second)
            Log::Warning("Animator on '" + GetName() + "': no state named '" + stateName + "'");
        return;
    }
    // Records the controller before the state is set. Otherwise the next Advance would take it for
    // a new one and put the default state back over the one asked for.
    EnsureStarted(*c);
    current_ = {index, 0, true};
    next_ = {};
}

// A state without a clip, or with one of zero length, counts as one second long. This keeps the
// divisions by length defined and lets exit times work there: an exit time of 0.5 is reached after
// half a second of state time.
double Animator::StateLength(AnimatorController& c, int state) const {
    const AnimationClip* clip = c.ClipOf(state);
    return clip && clip->length() > 0 ? clip->length() : 1.0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    AnimatorController* c = controller.Get();
    if (!c || layer != 0) return info;
    const bool started = startedWith_.Get() == c;
    // Before the first Advance with this controller, current_ is unset or belongs to another
    // controller, so the default state is reported at normalized time 0.
    const int index = started ? current_.state : c->defaultState();
    const auto& state = c->states()[static_cast<size_t>(index)];
    const double len = StateLength(*c, index);
    info.shortNameHash = state.nameHash;
    info.fullPathHash = state.fullPathHash;
    info.length = static_cast<float>(len);
    info.normalizedTime = started ? static_cast<float>(current_.time / len) : 0.0f;
    info.speed = state.speed;
    info.loop = state.loop;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer == 0 && controller && startedWith_.Get() == controller.Get() && next_.state >= 0;
}

// True when every condition holds and the exit time, if there is one, is reached. A parameter that
// was never set reads as false and 0, so IfNot holds for it and so does Less with a threshold of
// 5.
bool Animator::Holds(const AnimatorTransition& t, double prevNorm, double curNorm) const {
    for (const auto& cond : t.conditions) {
        const auto it = params_.find(cond.parameterHash);
        const Param p = it == params_.end() ? Param{} : it->second;
        bool ok = false;
        switch (cond.mode) {
            case AnimatorCondition::Mode::Trigger:
            case AnimatorCondition::Mode::If: ok = p.flag; break;
            case AnimatorCondition::Mode::IfNot: ok = !p.flag; break;
            case AnimatorCondition::Mode::Greater:
                ok = cond.kind == AnimatorCondition::Kind::Int ? p.integer > cond.threshold : p.number > cond.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                ok = cond.kind == AnimatorCondition::Kind::Int ? p.integer < cond.threshold : p.number < cond.threshold;
                break;
            case AnimatorCondition::Mode::Equals: ok = p.integer == static_cast<int>(cond.threshold); break;
            case AnimatorCondition::Mode::NotEqual: ok = p.integer != static_cast<int>(cond.threshold); break;
        }
        if (!ok) return false;
    }
    if (!t.hasExitTime) return true;
    AnimatorController& c = *controller.Get();
    // The tolerance is in seconds, so it is divided by the length to compare with normalized
    // times.
    const double tol = AnimationClip::TIME_TOLERANCE / StateLength(c, current_.state);
    const double e = t.exitTime;
    // Compares how many exit points lie behind each time. With an exit time of 0.75, going from
    // 1.7 to 1.8 gives floors of 0 and 1, so it holds; from 1.8 to 1.9 both are 1, and the next
    // chance is at 2.75.
    if (c.states()[static_cast<size_t>(current_.state)].loop && e < 1)
        return std::floor(curNorm - e + tol) > std::floor(prevNorm - e + tol);
    return curNorm + tol >= e;
}

// Clears triggers only, and only those of the transition taken; a trigger that led nowhere stays
// set until a later transition uses it or it is reset.
void Animator::Consume(const AnimatorTransition& t) {
    for (const auto& cond : t.conditions) {
        if (cond.mode == AnimatorCondition::Mode::Trigger) params_[cond.parameterHash].flag = false;
    }
}

void Animator::Enter(int state, float duration) {
    if (duration > 0) {
        next_ = {state, 0, true};
        fadeElapsed_ = 0;
        // The outgoing state stays in current_ and keeps playing until Advance finds the fade
        // complete.
        fadeDuration_ = duration;
    } else {
        current_ = {state, 0, true};
        next_ = {};
    }
}

void Animator::Step(AnimatorController& c, Playing& p, double step, std::vector<AnimationEvent>& events) {
    const auto& state = c.states()[static_cast<size_t>(p.state)];
    const double from = p.time;
    p.time += step * state.speed;
    if (const AnimationClip* clip = c.ClipOf(p.state)) {
        std::vector<const AnimationEvent*> passed;
        clip->CollectEvents(from, p.time, state.loop ? WrapMode::Loop : WrapMode::ClampForever, p.fresh, passed);
        // Copied, because firing waits until the pose is applied and should not depend on pointers
        // handed out by the clip.
        for (const AnimationEvent* e : passed) events.push_back(*e);
    }
    p.fresh = false;
}

void Animator::SampleStates(AnimatorController& c) {
    GameObject* go = gameObject();
    if (!go) return;
    // Share of the incoming state: 0.1 seconds into a 0.4 second fade gives it 0.25 and the
    // outgoing state 0.75. On the frame a fade begins it is 0.
    const float f = next_.state >= 0 && fadeDuration_ > 0 ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 0.0f;
    auto add = [&](const Playing& p, float weight) {
        if (p.state < 0) return;
        if (const AnimationClip* clip = c.ClipOf(p.state)) {
            const WrapMode mode =
                c.states()[static_cast<size_t>(p.state)].loop ? WrapMode::Loop : WrapMode::ClampForever;
            bindings_.Add(*clip, AnimationClip::WrapTime(p.time, mode, clip->length()), weight);
        }
    };
    add(current_, 1 - f);
    add(next_, f);
    bindings_.Apply(*go);
}

void Animator::Advance(float dt) {
    AnimatorController* c = controller.Get();
    if (!c) return;
    EnsureStarted(*c);
    const double step = static_cast<double>(dt) * speed;
    std::vector<AnimationEvent> events;
    const double len = StateLength(*c, current_.state);
    // Taken before Step moves the time, since Holds needs both ends of this frame's advance.
    const double prevNorm = current_.time / len;
    Step(*c, current_, step, events);
    if (next_.state >= 0) {
        Step(*c, next_, step, events);
        // The step includes the Animator's speed but not the state's, so a speed of 2 halves the
        // real time a fade takes.
        fadeElapsed_ += static_cast<float>(step);
        if (fadeElapsed_ + AnimationClip::TIME_TOLERANCE >= fadeDuration_) {
            // The incoming state keeps the time it has already played. Transitions are not tested
            // on this frame, only from the next one on.
            current_ = next_;
            next_ = {};
        }
    } else {
        const double curNorm = current_.time / len;
        const AnimatorTransition* taken = nullptr;
        for (const auto& t : c->transitions()) {
            if (t.from < 0 && t.to != current_.state && Holds(t, prevNorm, curNorm)) {
                taken = &t;
                break;
            }
        }
        if (!taken) {
            for (const auto& t : c->transitions()) {
                if (t.from == current_.state && Holds(t, prevNorm, curNorm)) {
                    taken = &t;
                    break;
                }
            }
        }
        if (taken) {
            Consume(*taken);
            Enter(taken->to, taken->duration);
        }
    }
    // Sampling may run enable hooks (an animated "enabled"), which may destroy anything.
    const Ref<Animator> self(this);
    SampleStates(*c);
    for (const auto& e : events) {
        // Checked again before each event, as a handler may destroy the Animator or its object.
        if (!self || !gameObject() || !gameObject()->IsAlive()) break;
        AnimationClip::Fire(e, *gameObject());
    }
}

void Animator::OnEnable() { Live().Add(this); }

void Animator::OnDisable() {
    Live().Remove(this);
    params_.clear();
    // Forgetting the controller makes the next Advance start again at the default state.
    startedWith_.Reset();
    current_ = {};
    next_ = {};
}

void Animator::UpdateAll(float dt) {
    Live().ForEachLive([dt](Animator& a) { GuardedCall("Animator.Update", [&] { a.Advance(dt); }); });
}

// Only empties the live set; the Animators' own parameters and states are left as they are.
void Animator::ResetAll() { Live().Clear(); }

}  // namespace engine
