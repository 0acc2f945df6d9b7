#include "game/Scripts/Extension/TransformExtension.h"

#include "engine/ui/RectTransform.h"

namespace Tallmoor {

engine::Vector3 TransformExtension::CenterPoint(const engine::Transform& transform) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform);
    if (!rect) return transform.position();
    // Rectangles built since the last layout pass (a template just instantiated) have not
    // placed themselves yet.
    engine::RectTransform::FlushPending();
    const engine::Vector2 center = rect->rect().center();
    return transform.position() + engine::Vector3{center.x, center.y, 0};
}

}  // namespace Tallmoor
