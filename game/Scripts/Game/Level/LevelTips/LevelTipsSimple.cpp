/*
 * Repeats one configured clip at a single place, taken from the first point or anchor; later
 * entries are ignored. Each trigger passes LoopAnim a callback that sets the position, and the
 * loop calls it before every play, so a moving anchor is followed from one play to the next.
 */
#include "game/Scripts/Game/Level/LevelTips/LevelTipsSimple.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelTipsSimple, "Tallmoor.LevelTipsSimple")

void LevelTipsSimple::Bind(engine::TypeBuilder<LevelTipsSimple>& b) {
    b.Field("animName", &LevelTipsSimple::animName).Field("waitLoopSecond", &LevelTipsSimple::waitLoopSecond);
}

void LevelTipsSimple::TriggerFunc(const Points& points) {
    if (points.empty()) return Refuse(current, "needs at least one point");
    const engine::Vector2 p = points.front();
    Restart(current, LoopAnim([this, p] { transform()->SetLocalPosition({p.x, p.y, 0}); }));
}

void LevelTipsSimple::TriggerFunc(const Anchors& anchors) {
    // The empty test must come first, as front() on an empty list is undefined.
    if (anchors.empty() || !anchors.front()) return Refuse(current, "needs an anchor");
    const engine::Ref<engine::Transform> anchor = anchors.front();
    Restart(current, LoopAnim([this, anchor] {
                if (engine::Transform* a = anchor.Get()) transform()->SetPosition(a->position());
            }));
}

engine::Routine LevelTipsSimple::LoopAnim(std::function<void()> place) {
    const float length = ClipLength(Anim(), animName);
    StopClips(Anim());
    do {
        place();
        PlayClip(Anim(), animName);
        co_await engine::WaitForSeconds(length);
        StopClips(Anim());
        // With a 1.5 s clip and the default pause of 1, plays start 2.5 s apart.
        co_await engine::WaitForSeconds(waitLoopSecond);
    } while (isPlay && loop);
}

}  // namespace Tallmoor
