/*
 * Moves the pointer through a list of places and plays the tap clip at each. Both triggers check
 * their input, then hand LoopAnim a count and a callback that places the pointer at index k, so
 * one coroutine serves points and anchors alike. Points are set as local positions, anchors as
 * world positions.
 */
#include "game/Scripts/Game/Level/LevelTips/LevelTipsClick.h"

#include <algorithm>
#include <string>

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelTipsClick, "Tallmoor.LevelTipsClick")

void LevelTipsClick::Bind(engine::TypeBuilder<LevelTipsClick>& b) {
    b.Field("waitNextSecond", &LevelTipsClick::waitNextSecond).Field("waitLoopSecond", &LevelTipsClick::waitLoopSecond);
}

void LevelTipsClick::TriggerFunc(const Points& points) {
    if (points.empty()) return Refuse(current, "needs at least one point");
    // The list is captured by copy because the coroutine outlives this call.
    Restart(current, LoopAnim(static_cast<int>(points.size()), [this, points](int k) {
                const engine::Vector2 p = points[static_cast<size_t>(k)];
                transform()->SetLocalPosition({p.x, p.y, 0});
            }));
}

void LevelTipsClick::TriggerFunc(const Anchors& anchors) {
    if (anchors.empty()) return Refuse(current, "needs at least one anchor");
    if (std::any_of(anchors.begin(), anchors.end(), [](const auto& a) { return !a; }))
        return Refuse(current, "has a missing anchor");
    Restart(current, LoopAnim(static_cast<int>(anchors.size()), [this, anchors](int k) {
                // An anchor gone since the trigger leaves the pointer where it is.
                if (engine::Transform* a = anchors[static_cast<size_t>(k)].Get())
                    transform()->SetPosition(a->position());
            }));
}

engine::Routine LevelTipsClick::LoopAnim(int count, std::function<void(int)> place) {
    // One place gives min(0, 1) = 0, five places give min(4, 1) = 1.
    const std::string clip = CLIP_PREFIX + std::to_string(std::min(count - 1, 1));
    const float length = ClipLength(Anim(), clip);
    const float waitNext = length + waitNextSecond;
    const float waitLoop = length + waitLoopSecond;
    do {
        place(0);
        StopClips(Anim());
        PlayClip(Anim(), clip);
        for (int k = 1; k < count; ++k) {
            co_await engine::WaitForSeconds(waitNext);
            place(k);
            StopClips(Anim());
            PlayClip(Anim(), clip);
        }
        co_await engine::WaitForSeconds(waitLoop);
    } while (isPlay && loop);
}

}  // namespace Tallmoor
