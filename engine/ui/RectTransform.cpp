/*
 * Keeps two descriptions of a rectangle's placement in step: the local position inherited from
 * Transform and the anchored position measured from a reference point in the parent. Public
 * setters take a snapshot with Current(), change it and hand it to Apply(), which settles the old
 * state, stores the values and refreshes the children. Resolve() is the one place that decides
 * which description wins, by comparing the local position with the one it last settled. Sizes are
 * not stored as truth but computed up the parent chain. New rectangles wait in a shared list until
 * FlushPending() settles them.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(RectTransform, "engine.RectTransform")

namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
// Axis 0 is x and any other value is y, matching the numbering of the Axis enum.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Built on first use, so a rectangle constructed during static initialisation still finds a live
// list.
std::vector<RectTransform*>& PendingList() {
    static std::vector<RectTransform*> list;
    return list;
}

// A null transform gives null, so callers can pass the parent of a root without a check.
const RectTransform* AsRect(const Transform* t) { return dynamic_cast<const RectTransform*>(t); }

}  // namespace

RectTransform::RectTransform() {
    // The field codec sees only the field, so it needs this pointer to reach the settled value.
    anchored_.owner = this;
    PendingList().push_back(this);
    inPendingList_ = true;
}

RectTransform::~RectTransform() {
    // Without this the next flush would follow a pointer to a destroyed rectangle.
    if (inPendingList_) std::erase(PendingList(), this);
}

void RectTransform::FlushPending() {
    auto& list = PendingList();
    if (list.empty()) return;
    // The batch is taken out first: settling may run code that builds further rectangles, and
    // those must go into the emptied list, not into the vector being walked.
    const std::vector<RectTransform*> batch = std::move(list);
    list.clear();
    for (RectTransform* rt : batch) rt->inPendingList_ = false;
    // Batch order does not matter, because parent size and pivot come from the stored fields and
    // not from the parent's own settling. A rectangle with no game object is skipped.
    for (RectTransform* rt : batch) {
        if (rt->gameObject()) rt->Resolve(rt->ParentSize(), rt->ParentPivot());
    }
}

// The stretch between the anchors plus the size delta: in a parent 200 wide with anchors 0.25 and
// 0.75 and a delta of 10, the width is 100 + 10 = 110.
Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
    return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

Vector2 RectTransform::Size() const { return SizeIn(ParentSize()); }

// Recurses through Size() until a parent is missing or plain. That parent counts as zero-sized, so
// the topmost rectangle's size is its size delta alone.
Vector2 RectTransform::ParentSize() const {
    const RectTransform* p = AsRect(parent());
    return p ? p->Size() : Vector2{};
}

Vector2 RectTransform::ParentPivot() const {
    const RectTransform* p = AsRect(parent());
    return p ? p->pivot_ : Vector2{};
}

// Result is relative to the parent's pivot, as local positions are. With a parent 200 wide, parent
// pivot 0.5, anchors 0 and 1 and own pivot 0.25, x is -100 + 0.25 * 200 = -50.
Vector2 RectTransform::ReferencePoint(Vector2 parentSize, Vector2 parentPivot) const {
    const Vector2 parentMin = -Mul(parentPivot, parentSize);
    const Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                         anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return parentMin + Mul(anchor, parentSize);
}

// Const because plain reads such as anchoredPosition() must settle first; the cached state is
// mutable, and only the local position needs the cast.
void RectTransform::Resolve(Vector2 parentSize, Vector2 parentPivot) const {
    auto* self = const_cast<RectTransform*>(this);
    const Vector2 ref = ReferencePoint(parentSize, parentPivot);
    Vector3 local = localPosition();
    // Authored values win once, over any local position read beside them. The z coordinate is
    // kept, as anchors know nothing of depth.
    if (anchored_.authored) {
        local = {ref.x + anchored_.value.x, ref.y + anchored_.value.y, local.z};
        self->SetLocalPosition(local);
    } else if (adoptLocal_ || local != lastLocal_) {
        // Written through Transform since the last settle: that is the new placement.
        anchored_.value = Vector2{local.x, local.y} - ref;
    } else {
        // No outside write, so a difference here means the parent or the anchors changed: the
        // local position follows the anchored one. Equal values skip the write.
        const Vector3 want{ref.x + anchored_.value.x, ref.y + anchored_.value.y, local.z};
        if (want != local) {
            local = want;
            self->SetLocalPosition(local);
        }
    }
    // Both flags are used up here, and the remembered local position is what lets the next call
    // recognise an outside write.
    anchored_.authored = false;
    adoptLocal_ = false;
    lastLocal_ = local;
    lastSize_ = SizeIn(parentSize);
    synced_ = true;
}

// The walk stops at a plain child: rectangles below it see a zero-sized parent, so this size
// cannot affect them.
void RectTransform::SyncChildren(Vector2 size) const {
    for (int i = 0; i < childCount(); ++i) {
        if (const RectTransform* c = AsRect(GetChild(i))) c->SyncTree(size, pivot_);
    }
}

void RectTransform::SyncTree(Vector2 parentSize, Vector2 parentPivot) const {
    Resolve(parentSize, parentPivot);
    // Needs lastSize_, which Resolve() has just refreshed.
    SyncChildren(lastSize_);
}

RectTransform::Values RectTransform::Current() const {
    // anchoredPosition() settles first, so a pending local write is part of the snapshot and is
    // not undone by Apply().
    return {anchorMin_, anchorMax_, pivot_, sizeDelta_, anchoredPosition()};
}

void RectTransform::Apply(const Values& v) {
    FlushPending();
    const Vector2 ps = ParentSize();
    const Vector2 pp = ParentPivot();
    const Vector2 oldSize = SizeIn(ps);
    const Vector2 newSize = Mul(ps, v.anchorMax - v.anchorMin) + v.sizeDelta;
    // Children keep their anchored positions only if their parent's rectangle changes.
    const bool childrenMove = newSize != oldSize || v.pivot != pivot_;
    // Settled against the old rectangle, before any field changes. Otherwise a child's pending
    // local write would be measured from the new reference point and give a wrong anchored
    // position. A changed pivot counts too, since children are placed relative to it.
    if (childrenMove)
        SyncTree(ps, pp);
    else
        Resolve(ps, pp);
    if (v.anchorMin != anchorMin_ || v.anchorMax != anchorMax_ || v.pivot != pivot_ || v.sizeDelta != sizeDelta_) {
        Moved();
    }
    anchorMin_ = v.anchorMin;
    anchorMax_ = v.anchorMax;
    pivot_ = v.pivot;
    sizeDelta_ = v.sizeDelta;
    // The Resolve() above left no pending write or flag, so the next one takes the branch that
    // moves the local position to this value.
    anchored_.value = v.anchoredPosition;
    Resolve(ps, pp);
    if (childrenMove) SyncChildren(lastSize_);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Values x = Current();
    x.anchorMin = v;
    Apply(x);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Values x = Current();
    x.anchorMax = v;
    Apply(x);
}

void RectTransform::SetPivot(Vector2 v) {
    Values x = Current();
    x.pivot = v;
    Apply(x);
}

Vector2 RectTransform::anchoredPosition() const {
    Resolve(ParentSize(), ParentPivot());
    return anchored_.value;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Values x = Current();
    x.anchoredPosition = v;
    Apply(x);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Values x = Current();
    x.sizeDelta = v;
    Apply(x);
}

// With anchored position 10, size delta 100 and pivot 0.5, the offsets are 10 - 50 = -40 and 10 +
// 50 = 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vector2{1, 1} - pivot_); }

void RectTransform::SetOffsetMin(Vector2 v) {
    Values x = Current();
    // Moves the lower-left corner and leaves the upper-right in place. From offsets -40 and 60
    // with pivot 0.5, setting -20 gives offset 20, size delta 80 and anchored position 10 + 10 =
    // 20; the upper offset is still 20 + 40 = 60.
    const Vector2 offset = v - (x.anchoredPosition - Mul(x.sizeDelta, x.pivot));
    x.sizeDelta -= offset;
    x.anchoredPosition += Mul(offset, Vector2{1, 1} - x.pivot);
    Apply(x);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Values x = Current();
    // The mirror case: growth is shared out by the pivot itself, so the lower-left corner stays
    // where it was.
    const Vector2 offset = v - (x.anchoredPosition + Mul(x.sizeDelta, Vector2{1, 1} - x.pivot));
    x.sizeDelta += offset;
    x.anchoredPosition += Mul(offset, x.pivot);
    Apply(x);
}

Rect RectTransform::rect() const {
    const Vector2 size = Size();
    // The pivot is the origin: width 100 with pivot 0.25 spans x from -25 to 75.
    return Rect(-Mul(pivot_, size), size);
}

Rect RectTransform::parentRect() const {
    const RectTransform* p = AsRect(parent());
    return p ? p->rect() : Rect{};
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    const Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    // Rectangles not yet settled, this one or its ancestors, would give outdated local positions
    // to TransformPoint().
    FlushPending();
    GetLocalCorners(corners);
    for (auto& c : corners) c = TransformPoint(c);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    Values x = Current();
    // SizeIn() solved for the delta: size 300 in a parent 200 wide with anchors 0.5 apart needs
    // 300 - 100 = 200.
    At(x.sizeDelta, a) = size - At(ParentSize(), a) * (At(x.anchorMax, a) - At(x.anchorMin, a));
    Apply(x);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    Values x = Current();
    At(x.anchorMin, a) = end ? 1.0f : 0.0f;
    At(x.anchorMax, a) = end ? 1.0f : 0.0f;
    At(x.sizeDelta, a) = size;
    const float p = At(x.pivot, a);
    // Both anchors sit on the edge, so the anchored position is measured from it. Right edge,
    // inset 10, size 50, pivot 0.5: -10 - 25 = -35, which puts the right side at -10.
    At(x.anchoredPosition, a) = end ? -inset - size * (1 - p) : inset + size * p;
    Apply(x);
}

void RectTransform::ForceUpdateRectTransforms() {
    FlushPending();
    SyncTree(ParentSize(), ParentPivot());
}

void RectTransform::OnParentChanged() {
    const Vector2 ps = ParentSize();
    // An unchanged local position means the anchored layout is kept instead, and the size follows
    // the new parent.
    const bool moved = adoptLocal_ || localPosition() != lastLocal_;
    if (moved) {
        // The world placement was kept (or this transform just took a plain one's place):
        // keep the world corners too, so the size stays and the anchored position follows.
        anchored_.authored = false;
        // Before the first settle lastSize_ holds no real size, so the size delta stays as it is.
        // Otherwise a size of 100 under a new parent 400 wide with anchors 0 and 0.5 needs a delta
        // of 100 - 200 = -100.
        if (synced_) sizeDelta_ = lastSize_ - Mul(ps, anchorMax_ - anchorMin_);
        adoptLocal_ = true;
        PlacementChanged();
    }
    SyncTree(ps, ParentPivot());
}

void RectTransform::CopyFrom(const Transform& other) {
    Transform::CopyFrom(other);
    if (const RectTransform* rt = AsRect(&other)) {
        anchorMin_ = rt->anchorMin_;
        anchorMax_ = rt->anchorMax_;
        pivot_ = rt->pivot_;
        sizeDelta_ = rt->sizeDelta_;
    }
    PlacementChanged();
    anchored_.authored = false;
    // Forces the next Resolve() to derive the anchored position from the copied local one, even if
    // that happens to equal lastLocal_.
    adoptLocal_ = true;
}

void RectTransform::Bind(TypeBuilder<RectTransform>& b) {
    b.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("anchoredPosition", &RectTransform::anchored_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("pivot", &RectTransform::pivot_);
}

RectTransform* RequireRectTransform(GameObject& go) {
    if (auto* rt = dynamic_cast<RectTransform*>(go.transform())) return rt;
    return go.AddComponent<RectTransform>();
}

Rect RectOf(const Transform* t) {
    const RectTransform* rt = AsRect(t);
    return rt ? rt->rect() : Rect{};
}

void FieldCodec<AnchoredPositionField>::Write(const AnchoredPositionField& v, Json& out, FieldWriter& w) {
    // A field without an owner, such as a detached copy, has nothing to settle and writes its raw
    // value.
    FieldCodec<Vector2>::Write(v.owner ? v.owner->anchoredPosition() : v.value, out, w);
}

void FieldCodec<AnchoredPositionField>::Read(AnchoredPositionField& v, const Json& in, FieldReader& r) {
    Vector2 value = v.value;
    FieldCodec<Vector2>::Read(value, in, r);
    v.value = value;
    // Makes the next Resolve() place the rectangle from this value instead of the local position.
    v.authored = true;
}

}  // namespace engine
