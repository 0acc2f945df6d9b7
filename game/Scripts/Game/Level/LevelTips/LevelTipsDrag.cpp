/*
 * Drags the pointer along a path of points or anchors. Each trigger wraps its input in a Reader
 * that yields the position for an index, has ComputePathTime fill pathTime from it, then starts
 * LoopAnim with the same Reader and a Place callback. LoopAnim presses, glides over the segments
 * using those times, and releases. Points are placed locally, anchors in world space.
 */
#include "game/Scripts/Game/Level/LevelTips/LevelTipsDrag.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Extension/ColorExtension.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelTipsDrag, "Tallmoor.LevelTipsDrag")

void LevelTipsDrag::Bind(engine::TypeBuilder<LevelTipsDrag>& b) {
    b.Field("speed", &LevelTipsDrag::speed).Field("arrow", &LevelTipsDrag::arrow);
}

void LevelTipsDrag::TriggerFunc(const Points& points) {
    if (points.empty()) return Refuse(current, "needs at least one point");
    const Reader point = [points](int k) { return points[static_cast<size_t>(k)]; };
    // The times are filled before the restart because the new loop reads them from the shared
    // pathTime field.
    ComputePathTime(static_cast<int>(points.size()), point);
    Restart(current, LoopAnim(static_cast<int>(points.size()), point, [this](engine::Vector2 p) {
                transform()->SetLocalPosition({p.x, p.y, 0});
            }));
}

void LevelTipsDrag::TriggerFunc(const Anchors& anchors) {
    if (anchors.empty()) return Refuse(current, "needs at least one anchor");
    if (std::any_of(anchors.begin(), anchors.end(), [](const auto& a) { return !a; }))
        return Refuse(current, "has a missing anchor");
    // Each segment reads its anchors when it begins; one gone since the trigger reads as
    // the pointer's own place.
    const Reader point = [this, anchors](int k) {
        const engine::Transform* a = anchors[static_cast<size_t>(k)].Get();
        const engine::Vector3 p = a ? a->position() : transform()->position();
        return engine::Vector2{p.x, p.y};
    };
    // Durations are fixed here while positions are read again per segment, so an anchor that moves
    // later changes the glide's speed, not its length in time.
    ComputePathTime(static_cast<int>(anchors.size()), point);
    Restart(current, LoopAnim(static_cast<int>(anchors.size()), point, [this](engine::Vector2 p) {
                transform()->SetPosition({p.x, p.y, 0});
            }));
}

// Needs a count of at least 1, which both triggers ensure: count - 1 would otherwise wrap to a
// huge size. A single point gives an empty list.
void LevelTipsDrag::ComputePathTime(int count, const Reader& point) {
    pathTime.assign(static_cast<size_t>(count - 1), 0.0f);
    // Written as a negation so that a NaN speed is caught too. The times stay 0, which makes
    // LoopAnim skip the glide and go straight to each segment's end.
    if (count > 1 && !(speed > 0)) {
        Logger::Warn("[LevelTipsDrag] '" + GetName() + "' has no positive speed; the pointer jumps along its path.");
        return;
    }
    for (int k = 0; k + 1 < count; ++k) {
        const engine::Vector2 a = point(k);
        const engine::Vector2 b = point(k + 1);
        // From (0, 0) to (300, 400) the distance is 500, so at speed 300 the segment takes about
        // 1.67 s.
        pathTime[static_cast<size_t>(k)] = std::hypot(b.x - a.x, b.y - a.y) / speed;
    }
}

void LevelTipsDrag::SetArrowAlpha(engine::Color colour, float alpha) {
    if (engine::Image* image = arrow.Get()) image->SetColor(ColorExtension::SetAlpha(colour, alpha));
}

// Both callbacks are taken by value because they must live across the waits, after the trigger has
// returned.
engine::Routine LevelTipsDrag::LoopAnim(int count, Reader point, Place place) {
    do {
        engine::Image* image = arrow.Get();
        const engine::Color colour = image ? image->color() : engine::Color{1, 1, 1, 1};
        const engine::Vector3 euler = image ? image->transform()->eulerAngles() : engine::Vector3{};
        SetArrowAlpha(colour, 0);

        place(point(0));
        StopClips(Anim());
        PlayClip(Anim(), PRESS_CLIP);
        co_await engine::WaitForSeconds(ClipLength(Anim(), PRESS_CLIP));

        for (int k = 1; k < count; ++k) {
            const engine::Vector2 a = point(k - 1);
            const engine::Vector2 b = point(k);
            if (engine::Image* img = arrow.Get()) {
                // Minus 90: the arrow is drawn pointing up, the angle is measured from x.
                const float angle = std::atan2(b.y - a.y, b.x - a.x) * 180.0f / std::numbers::pi_v<float> - 90.0f;
                img->transform()->SetEulerAngles({euler.x, euler.y, angle});
            }
            const size_t segment = static_cast<size_t>(k - 1);
            const float total = segment < pathTime.size() ? pathTime[segment] : 0.0f;
            float t = 0;
            while (t < total) {
                const float f = std::clamp(t / total, 0.0f, 1.0f);
                place({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
                // Hidden for the first and last 0.2 s, a 0.25 s fade either side.
                SetArrowAlpha(colour, std::clamp((std::min(t, total - t) - 0.2f) * 4.0f, 0.0f, 1.0f));
                co_await engine::WaitForFixedUpdate();
                t += engine::Time::fixedDeltaTime();
            }
            // The steps rarely land exactly on total, so the end point is set outright.
            place(b);
            SetArrowAlpha(colour, 0);
        }

        PlayClip(Anim(), RELEASE_CLIP);
        co_await engine::WaitForSeconds(ClipLength(Anim(), RELEASE_CLIP));
    } while (isPlay && loop);
}

}  // namespace Tallmoor
