/*
 * Drives two pointers that tap at the same moment. The point trigger checks for two points and two
 * pointers, places the pointers once, then starts LoopAnim, which calls Tap for each tap of a
 * cycle.
 */
#include "game/Scripts/Game/Level/LevelTips/LevelTipsDoubleClick.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelTipsDoubleClick, "Tallmoor.LevelTipsDoubleClick")

void LevelTipsDoubleClick::Bind(engine::TypeBuilder<LevelTipsDoubleClick>& b) {
    b.Field("waitNextSecond", &LevelTipsDoubleClick::waitNextSecond)
        .Field("waitLoopSecond", &LevelTipsDoubleClick::waitLoopSecond)
        .Field("doubleAni", &LevelTipsDoubleClick::doubleAni);
}

void LevelTipsDoubleClick::TriggerFunc(const Points& points) {
    if (points.size() < 2) return Refuse(current, "needs two points");
    // The size test comes first so that indexes 0 and 1 exist when they are read.
    if (doubleAni.size() < 2 || !doubleAni[0] || !doubleAni[1]) return Refuse(current, "needs two pointers");
    // Points after the second are ignored.
    for (size_t i = 0; i < 2; ++i) doubleAni[i]->transform()->SetPosition({points[i].x, points[i].y, 0});
    Restart(current, LoopAnim());
}

void LevelTipsDoubleClick::TriggerFunc(const Anchors&) { Refuse(current, "takes points, not scene objects"); }

void LevelTipsDoubleClick::Tap() {
    if (doubleAni.size() < 2) return;
    // Both pointers are stopped before either plays, so the two clips start from the same state.
    StopClips(doubleAni[0].Get());
    StopClips(doubleAni[1].Get());
    PlayClip(doubleAni[0].Get(), CLIP);
    PlayClip(doubleAni[1].Get(), CLIP);
}

engine::Routine LevelTipsDoubleClick::LoopAnim() {
    // Pointer 0 alone sets the timing for both.
    const float length = ClipLength(doubleAni.empty() ? nullptr : doubleAni[0].Get(), CLIP);
    const float waitNext = length + waitNextSecond;
    const float waitLoop = length + waitLoopSecond;
    do {
        const size_t taps = doubleAni.size();
        for (size_t i = 0; i < taps; ++i) {
            Tap();
            // The last tap skips this wait because waitLoop already includes the clip length. Two
            // pointers with a 0.5 s clip and waitNextSecond 0.1 tap at 0 s and 0.6 s.
            if (i + 1 < taps) co_await engine::WaitForSeconds(waitNext);
        }
        co_await engine::WaitForSeconds(waitLoop);
    } while (isPlay && loop);
}

}  // namespace Tallmoor
