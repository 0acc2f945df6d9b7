#pragma once
// Base of the layout groups: padding, child alignment, the children it arranges and the
// sizes it reports to its own parent's layout. Arranged children are anchored to the
// group's left edge and top edge, each axis when that axis is laid out.
#include <vector>

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
    ENGINE_OBJECT(LayoutGroup, UIBehaviour)
public:
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset value);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor value);

    // Gathers the children; subclasses then compute their sizes.
    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_.x; }
    float preferredWidth() const override { return totalPreferred_.x; }
    float flexibleWidth() const override { return totalFlexible_.x; }
    float minHeight() const override { return totalMin_.y; }
    float preferredHeight() const override { return totalPreferred_.y; }
    float flexibleHeight() const override { return totalFlexible_.y; }
    int layoutPriority() const override { return 0; }

    // Active children with a rectangle that do not ignore layout, in sibling order.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    static void Bind(TypeBuilder<LayoutGroup>& b);

protected:
    LayoutGroup() = default;
    void OnEnable() override;
    void OnDisable() override;
    void SetDirty();

    float GetTotalMinSize(int axis) const { return axis == 0 ? totalMin_.x : totalMin_.y; }
    float GetTotalPreferredSize(int axis) const { return axis == 0 ? totalPreferred_.x : totalPreferred_.y; }
    float GetTotalFlexibleSize(int axis) const { return axis == 0 ? totalFlexible_.x : totalFlexible_.y; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // 0 left or top, 0.5 centre, 1 right or bottom.
    float GetAlignmentOnAxis(int axis) const;
    // Where content of this size (without padding) starts, from the left or top edge.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // The group's own size on an axis.
    float SizeOnAxis(int axis) const;
    // `pos` from the group's left or top edge; the second form also sets the size.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

private:
    std::vector<RectTransform*> rectChildren_;
    Vector2 totalMin_, totalPreferred_, totalFlexible_;
};

}  // namespace engine
