/*
 * Tests whether a target's position lies in a box and reports the outcome through three events.
 * Start converts the box to pixels once, and TriggerResult uses it on each call; Trigger is the
 * same test for callers that need no answer. The returned bool is true for success alone: false
 * covers an unwanted object, a point outside and a call that was not judged, and only the events
 * tell these apart.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckArea.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMeasure.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerCheckArea, "Tallmoor.LevelLogicTriggerCheckArea")

void LevelLogicTriggerCheckArea::Bind(engine::TypeBuilder<LevelLogicTriggerCheckArea>& b) {
    b.Field("targetObjects", &LevelLogicTriggerCheckArea::targetObjects)
        .Field("offset", &LevelLogicTriggerCheckArea::offset)
        .Field("size", &LevelLogicTriggerCheckArea::size)
        .Field("disableToTargetAndSelf", &LevelLogicTriggerCheckArea::disableToTargetAndSelf)
        .Field("successEvent", &LevelLogicTriggerCheckArea::successEvent)
        .Field("failureEvent", &LevelLogicTriggerCheckArea::failureEvent)
        .Field("outsideEvent", &LevelLogicTriggerCheckArea::outsideEvent);
    b.Method("Trigger", &LevelLogicTriggerCheckArea::Trigger);
}

// Must run once only: offset and size are overwritten in place, and a second pass would scale them
// again.
void LevelLogicTriggerCheckArea::Start() {
    const auto* rt = dynamic_cast<const engine::RectTransform*>(transform());
    if (!rt) {
        hasRect_ = false;
        LevelLogicMeasure::WarnMissing(*this, "interface rectangle to place its box by");
        return;
    }
    const engine::Rect r = rt->rect();
    const float scale = Scale();
    // Both terms are in local units, so they are added before scaling. With offset.x 10, xMin -20,
    // width 100 and scale 2, the rectangle's centre is at 30 and offset.x becomes (10 + 30) * 2 =
    // 80.
    offset = (offset + engine::Vector2(r.xMin() + r.width / 2, r.yMin() + r.height / 2)) * scale;
    size = size * scale;
}

void LevelLogicTriggerCheckArea::Trigger(engine::Transform* target) { TriggerResult(target); }

bool LevelLogicTriggerCheckArea::TriggerResult(engine::Transform* target) {
    if (!isActiveAndEnabled()) return false;
    if (!target) {
        LevelLogicMeasure::WarnMissing(*this, "object to judge");
        return false;
    }
    if (!hasRect_) return false;
    // The check's own object and a target inactive in the hierarchy are passed over without an
    // event.
    if (target == transform() || !target->gameObject()->activeInHierarchy()) return false;

    // A box without depth: only a point on the check's own z plane can lie in it.
    const engine::Vector3 own = transform()->position();
    const engine::Vector3 p = target->position();
    const engine::Vector2 centre{own.x + offset.x, own.y + offset.y};
    const engine::Vector2 half = size * 0.5f;
    // The edges belong to the box: a centre at x 100 with size.x 80 accepts 60 to 140. The z
    // comparison is exact, with no tolerance.
    const bool inside = p.x >= centre.x - half.x && p.x <= centre.x + half.x && p.y >= centre.y - half.y &&
                        p.y <= centre.y + half.y && p.z == own.z;
    // Position is judged before identity, so an unwanted object outside the box raises
    // outsideEvent, not failureEvent.
    if (!inside) {
        outsideEvent.Invoke(target);
        return false;
    }
    engine::GameObject* object = target->gameObject();
    const bool wanted = targetObjects.empty() || std::any_of(targetObjects.begin(), targetObjects.end(),
                                                             [object](const auto& o) { return o.Get() == object; });
    if (!wanted) {
        failureEvent.Invoke(target);
        return false;
    }
    // Taken before the event because a listener may destroy either object; the handles are tested
    // again before anything is deactivated.
    const engine::Ref<engine::GameObject> judged(object);
    const engine::Ref<engine::GameObject> self(gameObject());
    successEvent.Invoke(target);
    if (disableToTargetAndSelf) {
        if (self) self->SetActive(false);
        if (judged) judged->SetActive(false);
    }
    return true;
}

}  // namespace Tallmoor
