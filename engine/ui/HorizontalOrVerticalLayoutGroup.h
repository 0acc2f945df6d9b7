#pragma once
// Children in a row or a column: spacing between them, and per axis whether the group
// sets their sizes (from their layout sizes) and whether they expand into spare room.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float v) { Set(spacing_, v); }
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool v) { Set(childForceExpandWidth_, v); }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool v) { Set(childForceExpandHeight_, v); }
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool v) { Set(childControlWidth_, v); }
    bool childControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool v) { Set(childControlHeight_, v); }
    // Lays the children out from the last to the first.
    bool reverseArrangement() const { return reverseArrangement_; }
    void SetReverseArrangement(bool v) { Set(reverseArrangement_, v); }

    static void Bind(TypeBuilder<HorizontalOrVerticalLayoutGroup>& b);

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    template <class V>
    void Set(V& field, V v) {
        if (field == v) return;
        field = v;
        SetDirty();
    }
    void GetChildSizes(const RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    float spacing_ = 0;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool reverseArrangement_ = false;
};

}  // namespace engine
