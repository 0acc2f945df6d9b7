/*
 * Collects the children to arrange, holds the totals a subclass computes for each axis, and turns
 * positions counted from the left or top edge into anchored rectangles. The horizontal calculation
 * must run first, because it alone fills the child list. Setting changes mark the group for a
 * rebuild.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(LayoutGroup, "engine.LayoutGroup")

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// One live component asking to be ignored is enough. A disabled one has no say, while an ignorer
// that is not a Behaviour cannot be disabled and so counts.
bool Ignored(const GameObject& go) {
    for (const auto& c : go.components()) {
        const auto* i = dynamic_cast<const ILayoutIgnorer*>(c.get());
        if (!i) continue;
        const auto* b = dynamic_cast<const Behaviour*>(c.get());
        if ((!b || b->isActiveAndEnabled()) && i->ignoreLayout()) return true;
    }
    return false;
}
}  // namespace

void LayoutGroup::SetPadding(RectOffset value) {
    if (padding_ == value) return;
    padding_ = value;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor value) {
    if (childAlignment_ == value) return;
    childAlignment_ = value;
    SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Cleared before the early return, so a group without a rectangle does not keep stale raw
    // pointers.
    rectChildren_.clear();
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    for (int i = 0; i < rt->childCount(); ++i) {
        auto* c = dynamic_cast<RectTransform*>(rt->GetChild(i));
        if (!c || !c->gameObject()->activeInHierarchy() || Ignored(*c->gameObject())) continue;
        rectChildren_.push_back(c);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    At(totalMin_, axis) = totalMin;
    At(totalPreferred_, axis) = totalPreferred;
    At(totalFlexible_, axis) = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalAlignment(childAlignment_) : VerticalAlignment(childAlignment_);
}

float LayoutGroup::SizeOnAxis(int axis) const {
    const RectTransform* rt = rectTransform();
    return rt ? At(rt->rect().size(), axis) : 0.0f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    // Width 200, padding 10 on both sides, content 100, centred: surplus is 80 and the start is 10
    // + 40 = 50. Content of 220 gives surplus -40 and start -10, so it overflows both sides
    // equally.
    const float surplus = SizeOnAxis(axis) - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
    if (!child) return;
    SetChildAlongAxis(child, axis, pos, At(child->rect().size(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    if (!child) return;
    RectTransform::Values v = child->Current();
    // Only this axis is anchored, so each pass keeps the other axis's size.
    At(v.anchorMin, axis) = At(v.anchorMax, axis) = axis == 0 ? 0.0f : 1.0f;
    // With both anchors at the same point, sizeDelta is the size itself.
    At(v.sizeDelta, axis) = size;
    // Canvas y grows upwards while pos counts down from the top, hence the signs. For pos 10, size
    // 40 and pivot 0.25, x is 20 and y is -40.
    At(v.anchoredPosition, axis) = axis == 0 ? pos + size * v.pivot.x : -pos - size * (1 - v.pivot.y);
    child->Apply(v);
}

void LayoutGroup::SetDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// Registering also marks the group dirty, so its first layout does not wait for a change.
void LayoutGroup::OnEnable() { LayoutRebuilder::RegisterController(this); }

void LayoutGroup::OnDisable() { LayoutRebuilder::UnregisterController(this); }

void LayoutGroup::Bind(TypeBuilder<LayoutGroup>& b) {
    b.Field("padding", &LayoutGroup::padding_).Field("childAlignment", &LayoutGroup::childAlignment_);
}

}  // namespace engine
