#pragma once
// A handle to a running tween (see Tweens). Cheap to copy; every setter returns the handle
// so calls chain, and acts on the tween only while it is active. Settings are meant for
// the frame the tween is made in: delay, ease and loops are read as it runs.
#include <functional>
#include <memory>

#include "engine/animation/Ease.h"
#include "engine/core/Object.h"

namespace engine {

enum class LoopType {
    Restart,      // each loop runs from the start value to the end value
    Yoyo,         // every second loop runs back
    Incremental,  // each loop continues from where the last ended
};

namespace detail {
struct TweenCore {
    Ref<Object> target;
    bool hasTarget = false;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Linear;
    int loops = 1;  // -1 for ever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onComplete;
    // Reads the start value when the delay is over.
    std::function<void()> capture;
    // Writes the value at eased progress within loop `loop` (Incremental loops offset by it).
    std::function<void(float eased, int loop)> apply;
    double elapsed = 0;
    bool started = false;
    bool active = true;
};
}  // namespace detail

class Tween {
public:
    Tween() = default;

    Tween SetEase(Ease ease) const;
    // Seconds before the tween starts; the start value is read when it does.
    Tween SetDelay(float seconds) const;
    // Called once when the tween ends by itself or by Kill(true); not when killed otherwise
    // or when its target is destroyed.
    Tween OnComplete(std::function<void()> callback) const;
    // True: runs on unscaled time, also while the time scale is 0.
    Tween SetUpdate(bool unscaled) const;
    // loops -1 runs for ever; 0 and 1 both mean one run.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // The object the tween works on: it stops silently once that object is destroyed, and
    // Tweens::Kill(target) finds it.
    Tween SetTarget(Object* target) const;

    // complete: jumps to the end value (the end of the current loop for endless loops)
    // and calls the completion callback.
    void Kill(bool complete = false) const;
    bool IsActive() const { return core_ && core_->active; }

private:
    friend class Tweens;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine
