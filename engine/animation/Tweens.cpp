/*
 * Keeps the running tweens in one shared list and moves them once per frame. Update adds frame
 * time to each tween, reads its start value when the delay is over, then writes the eased value
 * for the current loop or hands over to Finish. Ending a tween only clears its active flag; the
 * sweep at the end of Update takes it off the list. Callbacks can therefore add or kill tweens
 * while a pass is under way.
 */
#include "engine/animation/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

using detail::TweenCore;

// Progress this close to a loop's end counts as the end: float frame steps summed up land
// a hair short of an exact duration.
constexpr double PROGRESS_TOLERANCE = 1e-5;

std::vector<std::shared_ptr<TweenCore>>& Running() {
    static std::vector<std::shared_ptr<TweenCore>> running;
    return running;
}

bool TargetGone(const TweenCore& t) { return t.hasTarget && !t.target; }

// Writes the value at `frac` of loop `loop`; false when the setter threw.
bool ApplyAt(TweenCore& t, int loop, double frac) {
    // Odd loops of a Yoyo run back: loop 1 at frac 0.25 is eased at 0.75.
    const bool backwards = t.loopType == LoopType::Yoyo && loop % 2 == 1;
    const float u = static_cast<float>(backwards ? 1 - frac : frac);
    const float eased = EaseValue(t.ease, u);
    const int offset = t.loopType == LoopType::Incremental ? loop : 0;
    return GuardedCall("Tween", [&] { t.apply(eased, offset); });
}

bool Capture(TweenCore& t) {
    t.started = true;
    return GuardedCall("Tween", [&] { t.capture(); });
}

}  // namespace

Tween Tweens::Add(std::shared_ptr<TweenCore> core) {
    Running().push_back(core);
    return Tween(std::move(core));
}

Tween Tweens::Missing(const char* what) {
    Log::Warning(std::string("Tweens::") + what + ": no target; nothing is tweened");
    return Tween();
}

Tween Tweens::Move(Transform* target, Vector3 endValue, float duration) {
    if (!target) return Missing("Move");
    // The lambdas hold a raw pointer; SetTarget is what lets Update and Finish stop before using
    // it after the target is destroyed.
    return To([target] { return target->position(); }, [target](Vector3 v) { target->SetPosition(v); }, endValue,
              duration)
        .SetTarget(target);
}

Tween Tweens::LocalMove(Transform* target, Vector3 endValue, float duration) {
    if (!target) return Missing("LocalMove");
    return To([target] { return target->localPosition(); }, [target](Vector3 v) { target->SetLocalPosition(v); },
              endValue, duration)
        .SetTarget(target);
}

Tween Tweens::Scale(Transform* target, Vector3 endValue, float duration) {
    if (!target) return Missing("Scale");
    return To([target] { return target->localScale(); }, [target](Vector3 v) { target->SetLocalScale(v); }, endValue,
              duration)
        .SetTarget(target);
}

Tween Tweens::Scale(Transform* target, float endValue, float duration) {
    return Scale(target, Vector3{endValue, endValue, endValue}, duration);
}

Tween Tweens::Fade(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return To(std::move(getter), std::move(setter), endValue, duration);
}

void Tweens::Finish(TweenCore& t, bool complete) {
    if (!t.active) return;
    // Cleared before any callback runs, so a Kill from inside one returns at once and completion
    // cannot happen twice.
    t.active = false;
    if (!complete || TargetGone(t)) return;
    // A tween completed during its delay has no start value yet, and interpolation needs one.
    if (!t.started && !Capture(t)) return;
    // Index of the last loop: 3 loops end in loop 2. A Yoyo of 2 ends in loop 1, back at the start
    // value.
    int loop = std::max(1, t.loops) - 1;
    if (t.loops < 0)
        loop = t.duration > 0 ? static_cast<int>(std::floor(t.elapsed / t.duration + PROGRESS_TOLERANCE)) : 0;
    if (!ApplyAt(t, loop, 1)) return;
    if (t.onComplete) {
        // Moved out first: the callback may make new tweens or drop the last handle.
        auto callback = std::move(t.onComplete);
        GuardedCall("Tween.OnComplete", callback);
    }
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    // A copy, since a completion callback may add tweens and reallocate the list.
    const auto running = Running();
    int killed = 0;
    for (const auto& t : running) {
        if (t->active && t->hasTarget && t->target.Get() == target) {
            Finish(*t, complete);
            ++killed;
        }
    }
    return killed;
}

int Tweens::KillAll(bool complete) {
    const auto running = Running();
    int killed = 0;
    for (const auto& t : running) {
        if (!t->active) continue;
        Finish(*t, complete);
        ++killed;
    }
    return killed;
}

void Tweens::Update() {
    // A copy: callbacks may add tweens (they start next frame) or kill any.
    const auto running = Running();
    for (const auto& sp : running) {
        TweenCore& t = *sp;
        if (!t.active) continue;
        // Must come before Capture and ApplyAt, which may reach into the target.
        if (TargetGone(t)) {
            t.active = false;
            continue;
        }
        t.elapsed += t.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (!t.started) {
            if (t.elapsed + 1e-6 < t.delay) continue;
            // Time past the delay counts towards the tween: delay 0.5 reached at 0.52 starts at
            // 0.02.
            t.elapsed = std::max(0.0, t.elapsed - t.delay);
            if (!Capture(t)) {
                t.active = false;
                continue;
            }
        }
        // No duration means infinite progress, so a tween with finite loops finishes on its first
        // step after the delay.
        const double p = t.duration > 0 ? t.elapsed / t.duration : HUGE_VAL;
        if (t.loops >= 0 && p + PROGRESS_TOLERANCE >= t.loops) {
            Finish(t, true);
            continue;
        }
        if (t.loops < 0 && t.duration <= 0) {
            // An endless tween of no length sits at its end value.
            if (!ApplyAt(t, 0, 1)) t.active = false;
            continue;
        }
        // With the tolerance, p = 1.999995 counts as loop 2; frac would then be slightly negative,
        // hence the clamp.
        const double whole = std::floor(p + PROGRESS_TOLERANCE);
        const double frac = std::clamp(p - whole, 0.0, 1.0);
        // The cap keeps the loop number within int range on very long runs.
        if (!ApplyAt(t, static_cast<int>(std::min(whole, 1e9)), frac)) t.active = false;
    }
    std::erase_if(Running(), [](const std::shared_ptr<TweenCore>& t) { return !t->active; });
}

void Tweens::Reset() {
    // Handles held elsewhere share these cores and must see them as ended.
    for (const auto& t : Running()) t->active = false;
    Running().clear();
}

}  // namespace engine
