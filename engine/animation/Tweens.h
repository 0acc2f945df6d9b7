#pragma once
// A small tween module: values driven from their current value to an end value over a
// duration with an ease, advanced once per frame in the engine's BeforeUpdate phase (so
// Update sees this frame's values) by the frame's scaled time, or by unscaled time for
// tweens set so. A tween made during a frame first moves on the next frame; nothing is
// written until then. Exceptions from a getter, setter or completion callback are logged
// and end the tween.
//
//   Tweens::Fade(group, 0.3f, 0.5f).SetLoops(-1, LoopType::Yoyo);
//   Tweens::Scale(icon->transform(), 1, 0.3f).OnComplete([] { ... });
//   Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10, 1).SetEase(Ease::OutQuad);
//
// The default ease is Linear.
#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/animation/Tween.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

namespace detail {
template <class T>
T TweenLerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <>
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace detail

// Something with a float alpha: a public field or an alpha() / SetAlpha(float) pair.
template <class T>
concept AlphaField = std::derived_from<T, Object> && requires(T& t) {
    { t.alpha } -> std::convertible_to<float>;
    t.alpha = 1.0f;
};
template <class T>
concept AlphaAccessors = std::derived_from<T, Object> && !AlphaField<T> && requires(T & t) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(1.0f);
};

class Tweens {
public:
    // float, Vector2, Vector3 or Color, the type the getter returns.
    template <class Get, class Set, class T = std::decay_t<std::invoke_result_t<Get&>>>
    requires std::invocable<Set&, T>
    static Tween To(Get getter, Set setter, std::type_identity_t<T> endValue, float duration) {
        auto core = std::make_shared<detail::TweenCore>();
        auto from = std::make_shared<T>();
        core->duration = duration;
        core->capture = [getter = std::move(getter), from]() mutable { *from = getter(); };
        // Unclamped, so Back and Elastic overshoot and Incremental loops carry on.
        core->apply = [setter = std::move(setter), from, endValue](float eased, int loop) mutable {
            setter(detail::TweenLerp(*from, endValue, eased + static_cast<float>(loop)));
        };
        return Add(std::move(core));
    }

    // World position.
    static Tween Move(Transform* target, Vector3 endValue, float duration);
    static Tween LocalMove(Transform* target, Vector3 endValue, float duration);
    // Local scale.
    static Tween Scale(Transform* target, Vector3 endValue, float duration);
    static Tween Scale(Transform* target, float endValue, float duration);
    static Tween Fade(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);

    template <AlphaField T>
    static Tween Fade(T* target, float endValue, float duration) {
        if (!target) return Missing("Fade");
        return Fade([target] { return static_cast<float>(target->alpha); }, [target](float a) { target->alpha = a; },
                    endValue, duration)
            .SetTarget(target);
    }
    template <AlphaAccessors T>
    static Tween Fade(T* target, float endValue, float duration) {
        if (!target) return Missing("Fade");
        return Fade([target] { return static_cast<float>(target->alpha()); },
                    [target](float a) { target->SetAlpha(a); }, endValue, duration)
            .SetTarget(target);
    }

    // Kills every tween of the target; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);

    // The engine's frame hook.
    static void Update();
    // Drops every tween without callbacks (a fresh world).
    static void Reset();

private:
    friend class Tween;
    static Tween Add(std::shared_ptr<detail::TweenCore> core);
    static Tween Missing(const char* what);
    static void Finish(detail::TweenCore& core, bool complete);
};

}  // namespace engine
