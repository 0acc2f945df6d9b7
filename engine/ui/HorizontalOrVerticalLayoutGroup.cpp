/*
 * Lays children out in a line, for both rows and columns. CalcAlongAxis adds up the children's
 * sizes into the group's min, preferred and flexible totals for an axis; SetChildrenAlongAxis
 * later reads those totals back to share out the real size, so it must run after the calculation
 * for the same axis. Both get each child's figures from GetChildSizes with the same flags, which
 * keeps the totals and the shares consistent. `isVertical` is the direction of the line and `axis`
 * the one being worked on, so each method covers the line's own axis and the one across it.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Mathf.h"

namespace engine {

ENGINE_REGISTER(HorizontalOrVerticalLayoutGroup, "engine.HorizontalOrVerticalLayoutGroup")

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size the group doesn't control counts with its present size as both min and
    // preferred, so it neither shrinks nor grows.
    if (!controlSize) {
        const Vector2 size = child->rect().size();
        min = axis == 0 ? size.x : size.y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion guarantees one share of the spare room but leaves a larger wish alone: 0
    // becomes 1, 3 stays 3.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when working across the line: a row (isVertical false) on axis 1, or a column on axis
    // 0.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    for (const RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Across the line the children lie side by side, so the largest one sets the size; along
        // it their sizes and gaps add up.
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after each child, one too many. An empty group has none to take back
    // and stays at its padding.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps preferred from falling below min, which the interpolation in SetChildrenAlongAxis
    // relies on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = SizeOnAxis(axis);
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float padding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    // A copy, so that reversing doesn't disturb the list the base class holds.
    std::vector<RectTransform*> children = rectChildren();
    if (reverseArrangement_) std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        const float inner = size - padding;
        for (RectTransform* child : children) {
            float min = 0, preferred = 0, flexible = 0;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A child fills the inner size if it is flexible and otherwise stops at its preferred
            // size. With size 200, padding 20, min 50 and preferred 100, it gets 180 or 100. A min
            // above the inner size wins, and the child then overflows.
            const float required = Mathf::Clamp(inner, min, flexible > 0 ? size : preferred);
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // An uncontrolled child is only moved: its alignment fraction of the unused room
                // goes before it. A slot of 180, a child of 100 and alignment 0.5 shift it by 40.
                const float actual = axis == 0 ? child->rect().width : child->rect().height;
                SetChildAlongAxis(child, axis, start + (required - actual) * alignment);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    float flexibleMultiplier = 0;
    const float surplus = size - GetTotalPreferredSize(axis);
    // Room beyond the preferred total either goes to the flexible children or, if there are none,
    // stays outside the block, which is then aligned as a whole. A surplus of 100 over a flexible
    // total of 2 gives 50 per share. The total includes padding, so it is subtracted before asking
    // for the offset.
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
        else if (GetTotalFlexibleSize(axis) > 0)
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise the group's place between min and preferred
    // applies to each child: size 150 between 100 and 200 gives 0.5, and a child with min 20 and
    // preferred 60 gets 40.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp =
            Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp);
        childSize += flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float actual = axis == 0 ? child->rect().width : child->rect().height;
            SetChildAlongAxis(child, axis, pos + (childSize - actual) * alignment);
        }
        // Advances by the slot, not by the child's actual size, so an uncontrolled child doesn't
        // shift the ones after it.
        pos += childSize + spacing_;
    }
}

void HorizontalOrVerticalLayoutGroup::Bind(TypeBuilder<HorizontalOrVerticalLayoutGroup>& b) {
    b.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing_)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth_)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight_)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth_)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight_)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement_);
}

}  // namespace engine
