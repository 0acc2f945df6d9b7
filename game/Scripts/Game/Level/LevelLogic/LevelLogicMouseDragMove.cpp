/*
 * Moves an object and its followers with the pointer, and can put them back afterwards. A press
 * only records the pointer; the first drag notice starts the drag, swaps the shown and hidden
 * objects and may change the parent. The drag ends when the last held pointer is released or the
 * component is disabled, and both ways go through EndDrag. Awake must come first, since it records
 * the start that Revert returns to and scales the authored distances.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "engine/ui/events/PointerEventData.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicMouseDragMove, "Tallmoor.LevelLogicMouseDragMove")

void LevelLogicMouseDragMove::Bind(engine::TypeBuilder<LevelLogicMouseDragMove>& b) {
    b.Field("showObjects", &LevelLogicMouseDragMove::showObjects)
        .Field("hideObjects", &LevelLogicMouseDragMove::hideObjects)
        .Field("parent", &LevelLogicMouseDragMove::parent)
        .Field("offset", &LevelLogicMouseDragMove::offset)
        .Field("speed", &LevelLogicMouseDragMove::speed)
        .Field("revertLocation", &LevelLogicMouseDragMove::revertLocation)
        .Field("dragCenter", &LevelLogicMouseDragMove::dragCenter)
        .Field("dragStartEvent", &LevelLogicMouseDragMove::dragStartEvent)
        .Field("dragEndEvent", &LevelLogicMouseDragMove::dragEndEvent)
        .Field("dragRange", &LevelLogicMouseDragMove::dragRange)
        .Field("bridle", &LevelLogicMouseDragMove::bridle)
        .Field("followList", &LevelLogicMouseDragMove::followList);
    b.Method("Revert", &LevelLogicMouseDragMove::Revert);
}

void LevelLogicMouseDragMove::Awake() {
    engine::Transform* t = transform();
    initialParent = engine::Ref<engine::Transform>(t->parent());
    hadInitialParent_ = t->parent() != nullptr;
    initialPosition = {t->localPosition().x, t->localPosition().y};
    const engine::Vector2 start = static_cast<engine::Vector2>(t->position());
    const float scale = Scale();
    // From here on these are points around the starting position, no longer distances from it.
    for (engine::Vector2& d : dragRange) d = start + d * scale;
    // Copied before the own transform joins the list: OnDrag moves the object through followList,
    // while Revert places it directly and must shift only the others.
    followOffsets = followList;
    followList.emplace_back(t);
    offset = offset * scale;
}

void LevelLogicMouseDragMove::OnPointerDown(engine::PointerEventData& eventData) {
    pointerId.insert(eventData.pointerId);
}

void LevelLogicMouseDragMove::OnDrag(engine::PointerEventData& eventData) {
    engine::Vector2 m;
    if (!dragging) {
        // Set before any object or listener is touched, so that being disabled by one of them
        // still ends the drag through OnDisable.
        dragging = true;
        for (const auto& go : showObjects)
            if (go) go->SetActive(true);
        for (const auto& go : hideObjects)
            if (go) go->SetActive(false);
        if (engine::Transform* p = parent.Get()) {
            transform()->SetParent(p, true);
            transform()->SetAsLastSibling();
        }
        dragStartEvent.Invoke(transform());
        // A listener may have ended the drag (by deactivating the object).
        if (!dragging || !IsAlive()) return;
        m = eventData.delta;
        // Brings the object to the pointer plus the offset in one step, without speed: pointer
        // (300, 200), offset (0, 10) and position (280, 190) give (20, 20).
        if (dragCenter) m = eventData.position + offset - static_cast<engine::Vector2>(transform()->position());
    } else {
        m = eventData.delta * speed;
    }
    const float scale = Scale();
    // An object scaled to nothing has no local units to move in.
    if (!(std::fabs(scale) > 0) || !std::isfinite(scale)) return;
    // From screen pixels to local units: (20, 20) at a scale of 2 becomes (10, 10). The bridle
    // then cancels an axis, for the centring step as well.
    m = m / scale;
    if (bridle.x) m.x = 0;
    if (bridle.y) m.y = 0;
    const std::vector<engine::Ref<engine::Transform>> moved = followList;
    for (const auto& ref : moved)
        if (engine::Transform* f = ref.Get()) f->SetLocalPosition(f->localPosition() + engine::Vector3{m.x, m.y, 0});
}

void LevelLogicMouseDragMove::OnPointerUp(engine::PointerEventData& eventData) {
    pointerId.erase(eventData.pointerId);
    // With two pointers held, releasing one keeps the drag going.
    if (dragging && pointerId.empty()) EndDrag();
}

void LevelLogicMouseDragMove::OnDisable() {
    // The releases of the held pointers will not reach a component that is not live.
    pointerId.clear();
    if (dragging) EndDrag();
}

void LevelLogicMouseDragMove::EndDrag() {
    // Cleared first, so a listener that disables the component does not end the drag twice.
    dragging = false;
    for (const auto& go : showObjects)
        if (go) go->SetActive(false);
    for (const auto& go : hideObjects)
        if (go) go->SetActive(true);
    // Listeners still find the object where it was dropped; the return comes after them.
    dragEndEvent.Invoke(transform());
    if (revertLocation && IsAlive()) Revert();
}

void LevelLogicMouseDragMove::Revert() {
    engine::Transform* t = transform();
    // A first parent destroyed since leaves the object where it is in the tree.
    engine::Transform* p = initialParent.Get();
    // The parent has to be restored before the distance is measured, because local positions
    // depend on it.
    if (p || !hadInitialParent_) t->SetParent(p, true);
    // Followers go back by the same distance, not to stored places: an object dragged from (0, 0)
    // to (30, 10) shifts each by (-30, -10). The object's local z becomes 0.
    const engine::Vector3 d = t->localPosition() - engine::Vector3{initialPosition.x, initialPosition.y, 0};
    t->SetLocalPosition({initialPosition.x, initialPosition.y, 0});
    const std::vector<engine::Ref<engine::Transform>> followers = followOffsets;
    for (const auto& ref : followers)
        if (engine::Transform* f = ref.Get()) f->SetLocalPosition(f->localPosition() - d);
}

// Counts the edges above the point; an odd number means inside, and points on the border count as
// inside. In the square (0, 0), (4, 0), (4, 4), (0, 4), the point (1, 2) has only the top edge
// above it and is inside; (1, 5) has none and is outside.
bool LevelLogicMouseDragMove::CheckIsPtInPoly(engine::Vector2 point, const std::vector<engine::Vector2>& points) {
    if (points.empty()) return false;
    constexpr double EPS = 2e-10;
    const double px = point.x, py = point.y;
    bool inside = false;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const double ax = points[i].x, ay = points[i].y;
        // The modulo joins the last corner back to the first.
        const double bx = points[(i + 1) % n].x, by = points[(i + 1) % n].y;
        if (std::fabs(px - ax) <= EPS && std::fabs(py - ay) <= EPS) return true;
        // On the edge: in line with it and within its extent.
        const double cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        if (std::fabs(cross) <= EPS && px >= std::min(ax, bx) - EPS && px <= std::max(ax, bx) + EPS &&
            py >= std::min(ay, by) - EPS && py <= std::max(ay, by) + EPS)
            return true;
        // An edge that spans the point's x (one end included) and passes above it.
        if ((ax <= px) != (bx <= px)) {
            // The ends lie on different sides of px, so bx - ax is not zero. Including just one
            // end makes a corner shared by two edges count once when the outline passes through
            // it.
            const double y = ay + (px - ax) * (by - ay) / (bx - ax);
            if (y > py) inside = !inside;
        }
    }
    return inside;
}

}  // namespace Tallmoor
