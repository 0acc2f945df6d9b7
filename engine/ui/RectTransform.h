#pragma once
// A transform with a rectangle: anchors in the parent's rectangle, a pivot, a size delta
// and the anchored position (the pivot's offset from the anchor reference point, which
// is the point between the anchors that the pivot picks out).
//
// The plain local position stays the truth for placement, so every Transform read and
// write keeps working: whenever a rectangle changes through this class, the local
// positions of the affected subtree are refreshed from their anchored positions; a local
// position written through Transform (SetLocalPosition, SetPosition, SetParent) is taken
// in as the new anchored position the next time the rectangle is read or changed.
#include <vector>

#include "engine/scene/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

// The anchored position as authored. A template value wins over the local position saved
// beside it, since the parent's rectangle may differ where the template is built.
struct AnchoredPositionField {
    Vector2 value;
    bool authored = false;
    RectTransform* owner = nullptr;
};

class RectTransform : public Transform {
    ENGINE_OBJECT(RectTransform, Transform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    // Keeps the anchored position, so the rectangle moves around the new pivot.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Lower-left corner relative to the lower-left anchor; upper-right to upper-right.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // In this transform's own units, relative to its pivot.
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;

    // Sizes the rectangle on one axis, keeping anchors and anchored position.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent and places the rectangle `inset` from it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Brings the local positions of this subtree up to date at once.
    void ForceUpdateRectTransforms();

    // The parent's rectangle in the parent's units; empty without a rectangle parent.
    Rect parentRect() const;

    static void Bind(TypeBuilder<RectTransform>& b);

    // Settles every rectangle built since the last call (template and copy reads write the
    // fields directly). Rectangle reads and changes call it; so does the frame's layout pass.
    static void FlushPending();

protected:
    void OnParentChanged() override;
    void CopyFrom(const Transform& other) override;

private:
    friend struct FieldCodec<AnchoredPositionField>;
    friend class Canvas;
    friend class LayoutGroup;

    struct Values {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    };
    Values Current() const;
    // One change: takes in pending local writes, sets the values, refreshes the subtree.
    void Apply(const Values& v);

    Vector2 SizeIn(Vector2 parentSize) const;
    Vector2 Size() const;
    Vector2 ParentSize() const;
    Vector2 ParentPivot() const;
    Vector2 ReferencePoint(Vector2 parentSize, Vector2 parentPivot) const;
    void Resolve(Vector2 parentSize, Vector2 parentPivot) const;
    void SyncTree(Vector2 parentSize, Vector2 parentPivot) const;
    void SyncChildren(Vector2 size) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable AnchoredPositionField anchored_;
    mutable Vector3 lastLocal_{};  // the local position as last settled
    mutable Vector2 lastSize_{};   // the size as last settled
    mutable bool synced_ = false;
    mutable bool adoptLocal_ = false;
    bool inPendingList_ = false;
};

// Authored as a 2D vector. Writing reads the settled value, so a pending local write is
// not lost in a copy.
template <>
struct FieldCodec<AnchoredPositionField> {
    static void Write(const AnchoredPositionField& v, Json& out, FieldWriter& w);
    static void Read(AnchoredPositionField& v, const Json& in, FieldReader& r);
};

// The object's rectangle transform, replacing a plain transform when it has none.
RectTransform* RequireRectTransform(GameObject& go);
// The rectangle of a transform; empty for a plain one.
Rect RectOf(const Transform* t);

}  // namespace engine
