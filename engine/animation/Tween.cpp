/*
 * The chaining setters of a tween handle: each writes into the core shared by all copies of the
 * handle and does nothing once the tween has ended.
 */
#include "engine/animation/Tween.h"

#include "engine/animation/Tweens.h"

namespace engine {

Tween Tween::SetEase(Ease ease) const {
    if (IsActive()) core_->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // A started tween has already taken the delay off its elapsed time, so a later change is
    // ignored.
    if (IsActive() && !core_->started) core_->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (IsActive()) core_->onComplete = std::move(callback);
    return *this;
}

Tween Tween::SetUpdate(bool unscaled) const {
    if (IsActive()) core_->unscaled = unscaled;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (IsActive()) {
        core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        core_->loopType = type;
    }
    return *this;
}

Tween Tween::SetTarget(Object* target) const {
    if (IsActive()) {
        core_->target = Ref<Object>(target);
        // Remembered separately, so that a destroyed target differs from none.
        core_->hasTarget = target != nullptr;
    }
    return *this;
}

void Tween::Kill(bool complete) const {
    if (IsActive()) Tweens::Finish(*core_, complete);
}

}  // namespace engine
