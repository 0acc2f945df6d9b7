#include "engine/ui/CanvasWalker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool CanvasPlacement::ScreenToLocal(Vector2 screen, Vector2& local) const {
    // Solve origin.xy + axisX.xy * u + axisY.xy * v = screen.
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (std::fabs(det) < 1e-12f) return false;
    const float dx = screen.x - origin.x, dy = screen.y - origin.y;
    local = {(dx * axisY.y - axisY.x * dy) / det, (axisX.x * dy - dx * axisX.y) / det};
    return true;
}

namespace {

// The walk checks every component of every object: each component type's kind is found
// once in the class database and then read from a small table by its type.
enum class Kind { Other, Canvas, Group, Mask, Graphic };

Kind FindKind(const TypeInfo* type) {
    static const TypeInfo* const canvasType = &TypeOf<Canvas>();
    static const TypeInfo* const groupType = &TypeOf<CanvasGroup>();
    static const TypeInfo* const graphicType = &TypeOf<Graphic>();
    static const TypeInfo* const maskType = &TypeOf<RectMask2D>();
    static const TypeInfo* const behaviourType = &TypeOf<Behaviour>();
    for (const TypeInfo* t = type; t && t != behaviourType; t = t->Base()) {
        if (t == graphicType) return Kind::Graphic;
        if (t == canvasType) return Kind::Canvas;
        if (t == groupType) return Kind::Group;
        if (t == maskType) return Kind::Mask;
    }
    return Kind::Other;
}

Kind KindOf(const Component* c) {
    // Type records live as long as the program, so their addresses are safe keys.
    struct Slot {
        const TypeInfo* type = nullptr;
        Kind kind = Kind::Other;
    };
    static Slot slots[64];
    const TypeInfo* type = &c->GetType();
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) % std::size(slots)];
    if (slot.type != type) slot = {type, FindKind(type)};
    return slot.kind;
}

const RectTransform* AsRect(const Transform* t) {
    static const TypeInfo* const rectType = &TypeOf<RectTransform>();
    for (const TypeInfo* type = &t->GetType(); type; type = type->Base()) {
        if (type == rectType) return static_cast<const RectTransform*>(t);
    }
    return nullptr;
}

struct Unit {
    const Canvas* canvas;
    int layer, order, index;
    int depth = 0;
};

struct Node {
    Vector3 position;
    Quaternion rotation;
    bool rotated = false;
    Vector3 scale{1, 1, 1};
    Vector2 size;
    Vector2 pivot;
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
    int unit = 0;
    GraphicRaycaster* raycaster = nullptr;
    bool clipped = false;
    Rect clip;  // screen pixels
};

CanvasPlacement PlacementOf(const Node& n) {
    CanvasPlacement p;
    p.origin = n.position;
    if (n.rotated) {
        p.axisX = n.rotation * Vector3{n.scale.x, 0, 0};
        p.axisY = n.rotation * Vector3{0, n.scale.y, 0};
        p.axisZ = n.rotation * Vector3{0, 0, n.scale.z};
    } else {
        p.axisX = {n.scale.x, 0, 0};
        p.axisY = {0, n.scale.y, 0};
        p.axisZ = {0, 0, n.scale.z};
    }
    return p;
}

Rect RectOf(const Node& n) { return Rect({-n.pivot.x * n.size.x, -n.pivot.y * n.size.y}, n.size); }

// The upright screen box around a local rectangle, as its least and greatest corner; a
// broken placement (not a number) gives one with the least corner beyond the greatest.
struct Box {
    float x0, y0, x1, y1;
};

Box ScreenBox(const CanvasPlacement& p, const Rect& r) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (Vector2 c : {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y}, Vector2{r.x, r.y + r.height},
                      Vector2{r.x + r.width, r.y + r.height}}) {
        const Vector3 w = p.TransformPoint({c.x, c.y, 0});
        x0 = std::fmin(x0, w.x);
        y0 = std::fmin(y0, w.y);
        x1 = std::fmax(x1, w.x);
        y1 = std::fmax(y1, w.y);
    }
    return {x0, y0, x1, y1};
}

// A box as a clip: an empty one has no size (never a negative one, which a Rect reads
// from the other side).
Rect ClipOf(const Box& b) { return {b.x0, b.y0, b.x1 > b.x0 ? b.x1 - b.x0 : 0, b.y1 > b.y0 ? b.y1 - b.y0 : 0}; }

// The overlap of two clips.
Rect Overlap(const Rect& a, const Rect& b) {
    return ClipOf({std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin()), std::min(a.xMax(), b.xMax()),
                   std::min(a.yMax(), b.yMax())});
}

Node RootNode(const Canvas* canvas) {
    const Transform* t = canvas->transform();
    Node n;
    n.position = t->position();
    n.rotation = t->rotation();
    n.rotated = !(n.rotation == Quaternion::identity());
    n.scale = t->lossyScale();
    if (const auto* rt = AsRect(t)) {
        n.size = rt->rect().size();
        n.pivot = rt->pivot();
    }
    return n;
}

// The child's placement and rectangle from its parent's, as Transform and RectTransform
// compose them; everything else it inherits as is.
Node ChildNode(const Node& n, const Transform* child) {
    Node cn = n;
    const Vector3 local = child->localPosition();
    const Vector3 offset{n.scale.x * local.x, n.scale.y * local.y, n.scale.z * local.z};
    cn.position = n.position + (n.rotated ? n.rotation * offset : offset);
    const Vector3 euler = child->localEulerAngles();
    if (euler.x != 0 || euler.y != 0 || euler.z != 0) {
        cn.rotation = n.rotated ? n.rotation * Quaternion::Euler(euler) : Quaternion::Euler(euler);
        cn.rotated = true;
    }
    const Vector3 s = child->localScale();
    cn.scale = {n.scale.x * s.x, n.scale.y * s.y, n.scale.z * s.z};
    if (const auto* rt = AsRect(child)) {
        const Vector2 amin = rt->anchorMin(), amax = rt->anchorMax(), sd = rt->sizeDelta();
        cn.size = {n.size.x * (amax.x - amin.x) + sd.x, n.size.y * (amax.y - amin.y) + sd.y};
        cn.pivot = rt->pivot();
    } else {
        cn.size = {};
        cn.pivot = {};
    }
    return cn;
}

// The screen box around every rectangle of a subtree, in pass order over all children,
// active or not: turning objects on or off, or adding graphics, never leaves a box too
// small, and only a placement change (see Transform::placementVersion) makes it stale.
// A child's rectangle may lie outside its parent's, so a box is never the node's alone.
struct SubtreeBox {
    const Transform* transform;
    float x0, y0, x1, y1;
    int end;  // index past the subtree's last box
};

class BoxBuilder {
public:
    explicit BoxBuilder(std::vector<SubtreeBox>& out) : out_(out) {}

    void Build(const Transform* t, const Node& n) {
        const int index = static_cast<int>(out_.size());
        out_.push_back({t, 0, 0, 0, 0, 0});
        auto [x0, y0, x1, y1] = ScreenBox(PlacementOf(n), RectOf(n));
        const int count = t->childCount();
        for (int i = 0; i < count; ++i) {
            const Transform* child = t->GetChild(i);
            const int at = static_cast<int>(out_.size());
            Build(child, ChildNode(n, child));
            const SubtreeBox& b = out_[static_cast<size_t>(at)];
            x0 = std::fmin(x0, b.x0);
            y0 = std::fmin(y0, b.y0);
            x1 = std::fmax(x1, b.x1);
            y1 = std::fmax(y1, b.y1);
        }
        // Widened a little: the hit test maps the point back through the placement and may
        // round across an edge that the box drew exactly.
        const float margin = 1e-3f + 1e-4f * (std::fabs(x0) + std::fabs(y0) + std::fabs(x1) + std::fabs(y1));
        SubtreeBox& b = out_[static_cast<size_t>(index)];
        b.x0 = x0 - margin;
        b.y0 = y0 - margin;
        b.x1 = x1 + margin;
        b.y1 = y1 + margin;
        b.end = static_cast<int>(out_.size());
    }

private:
    std::vector<SubtreeBox>& out_;
};

// A box that is not a number (a broken placement) holds no point, as the hit test agrees.
bool Holds(const SubtreeBox& b, Vector2 p) { return p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1; }

// The boxes of each root canvas, built once the placements have held still from one
// raycast to the next (while things move every frame, building would only add to the
// walk it saves). Boxes outlive a few moved transforms: the walk then never leaves out a
// chain of parents of one (its box may be too small now) and walks a moved subtree whole.
struct BoxCache {
    std::uint64_t version = 0;
    bool seen = false;
    bool held = false;
    std::vector<std::pair<const Canvas*, std::vector<SubtreeBox>>> roots;
    std::vector<const Transform*> moved;    // sorted
    std::vector<const Transform*> tainted;  // the moved and all their parents, sorted

    // Once per pass, before any root.
    void Begin() {
        const std::uint64_t now = Transform::placementVersion();
        held = seen && version == now;
        seen = true;
        version = now;
        moved.clear();
        tainted.clear();
        if (held) {
            // Boxes built now must agree with every box kept: all start over from here.
            if (Transform::MovesLost() || !Transform::Moves().empty()) {
                roots.clear();
                Transform::ForgetMoves();
            }
            return;
        }
        if (Transform::MovesLost()) {
            roots.clear();
            return;
        }
        for (const Transform* m : Transform::Moves()) {
            moved.push_back(m);
            for (const Transform* t = m; t; t = t->parent()) tainted.push_back(t);
        }
        std::sort(moved.begin(), moved.end());
        std::sort(tainted.begin(), tainted.end());
        tainted.erase(std::unique(tainted.begin(), tainted.end()), tainted.end());
    }

    bool Moved(const Transform* t) const { return !moved.empty() && std::binary_search(moved.begin(), moved.end(), t); }
    bool Tainted(const Transform* t) const {
        return !tainted.empty() && std::binary_search(tainted.begin(), tainted.end(), t);
    }

    const std::vector<SubtreeBox>* For(const Canvas* canvas) {
        for (const auto& [c, boxes] : roots) {
            if (c == canvas) return &boxes;
        }
        if (!held) return nullptr;
        roots.emplace_back(canvas, std::vector<SubtreeBox>{});
        auto& boxes = roots.back().second;
        BoxBuilder(boxes).Build(canvas->transform(), RootNode(canvas));
        return &boxes;
    }
};

BoxCache& Boxes() {
    static BoxCache cache;
    return cache;
}

class Walk {
public:
    explicit Walk(const std::function<void(const CanvasDrawItem&)>& fn) : fn_(fn) { units_.reserve(16); }

    // Yields only the items whose rectangles hold `point`, and leaves out subtrees whose
    // boxes miss it.
    void Only(Vector2 point) {
        point_ = point;
        pruning_ = true;
    }

    void Root(Canvas* canvas) {
        const Node n = RootNode(canvas);
        boxes_ = pruning_ ? Boxes().For(canvas) : nullptr;
        if (boxes_) {
            // Moved along with a parent of its own: no box of it holds any more.
            for (const Transform* m : Boxes().moved) {
                if (canvas->transform()->IsChildOf(m)) boxes_ = nullptr;
            }
        }
        if (boxes_ && (boxes_->empty() || (!Holds(boxes_->front(), point_) && !Boxes().Tainted(canvas->transform())))) {
            return;
        }
        units_.push_back({canvas, canvas->sortingLayerID(), canvas->sortingOrder(), static_cast<int>(units_.size())});
        Node root = n;
        root.unit = static_cast<int>(units_.size()) - 1;
        Visit(canvas->transform(), root, true, 0);
    }

private:
    void Visit(const Transform* t, Node& n, bool isRoot, int box) {
        const GameObject* go = t->gameObject();
        // First the object's canvas, groups and masks, which shape everything on it.
        const auto& components = go->components();
        Kind kinds[16];
        const size_t counted = std::min(components.size(), std::size(kinds));
        bool hasGraphic = false;
        bool masks = false;
        for (size_t i = 0; i < components.size(); ++i) {
            Component* comp = components[i].get();
            const Kind kind = KindOf(comp);
            if (i < counted) kinds[i] = kind;
            if (kind == Kind::Graphic) {
                hasGraphic = true;
            } else if (kind == Kind::Canvas) {
                auto* canvas = static_cast<Canvas*>(comp);
                if (!canvas->enabled()) return;  // a disabled canvas hides its subtree
                if (!isRoot && canvas->overrideSorting()) {
                    units_.push_back(
                        {canvas, canvas->sortingLayerID(), canvas->sortingOrder(), static_cast<int>(units_.size())});
                    n.unit = static_cast<int>(units_.size()) - 1;
                    n.clipped = false;  // drawn apart from the masks above
                }
                if (auto* rc = go->GetComponent<GraphicRaycaster>(); rc && rc->enabled()) n.raycaster = rc;
            } else if (kind == Kind::Group) {
                auto* g = static_cast<CanvasGroup*>(comp);
                if (!g->enabled()) continue;
                if (g->ignoreParentGroups()) {
                    n.alpha = g->alpha();
                    n.blocks = g->blocksRaycasts();
                    n.interactable = g->interactable();
                } else {
                    n.alpha *= g->alpha();
                    n.blocks = n.blocks && g->blocksRaycasts();
                    n.interactable = n.interactable && g->interactable();
                }
            } else if (kind == Kind::Mask) {
                masks = masks || static_cast<RectMask2D*>(comp)->enabled();
            }
        }
        CanvasPlacement placement;
        Rect rect;
        if (hasGraphic || masks) {
            placement = PlacementOf(n);
            rect = RectOf(n);
        }
        if (masks) {
            const Rect box = ClipOf(ScreenBox(placement, rect));
            n.clip = n.clipped ? Overlap(n.clip, box) : box;
            n.clipped = true;
            // Nothing below can hold a point outside the clip, unless a canvas below escapes it.
            if (pruning_ && !n.clip.Contains(point_) && !HoldsEscapingCanvas(t)) return;
        }
        bool holds = !pruning_;
        if (hasGraphic && !holds) {
            Vector2 local;
            holds = (!n.clipped || n.clip.Contains(point_)) && placement.ScreenToLocal(point_, local) &&
                    rect.Contains(local);
        }
        for (size_t i = 0; hasGraphic && i < components.size(); ++i) {
            const Kind kind = i < counted ? kinds[i] : KindOf(components[i].get());
            if (kind != Kind::Graphic) continue;
            auto* g = static_cast<Graphic*>(components[i].get());
            if (!g->enabled()) continue;
            Unit& u = units_[static_cast<size_t>(n.unit)];
            if (!holds) {
                ++u.depth;
                continue;
            }
            CanvasDrawItem item;
            item.graphic = g;
            item.raycaster = n.raycaster;
            item.sortingCanvas = u.canvas;
            item.sortingLayerID = u.layer;
            item.sortingOrder = u.order;
            item.canvasIndex = u.index;
            item.depth = u.depth++;
            item.groupAlpha = n.alpha;
            item.blocksRaycasts = n.blocks;
            item.interactable = n.interactable;
            item.placement = placement;
            item.rect = rect;
            item.clipped = n.clipped;
            item.clip = n.clip;
            fn_(item);
        }
        const int count = t->childCount();
        int childBox = box + 1;
        for (int i = 0; i < count; ++i) {
            const Transform* child = t->GetChild(i);
            const int here = childBox;
            if (boxes_) {
                // A tree that no longer matches its boxes (a change that bumped no version)
                // is walked whole from here on.
                if (static_cast<size_t>(here) >= boxes_->size() ||
                    (*boxes_)[static_cast<size_t>(here)].transform != child) {
                    boxes_ = nullptr;
                } else {
                    childBox = (*boxes_)[static_cast<size_t>(here)].end;
                }
            }
            if (!child->gameObject()->activeSelf()) continue;
            if (boxes_ && !Holds((*boxes_)[static_cast<size_t>(here)], point_) && !Boxes().Tainted(child)) continue;
            Node cn = ChildNode(n, child);
            if (boxes_ && Boxes().Moved(child)) {
                const std::vector<SubtreeBox>* kept = boxes_;
                boxes_ = nullptr;
                Visit(child, cn, false, here);
                boxes_ = kept;
                continue;
            }
            Visit(child, cn, false, here);
        }
    }

    // Whether a canvas that overrides sorting, and so is clear of the masks above it, lies
    // under `t` (not on it: a canvas on the mask's own object is clipped by it).
    bool HoldsEscapingCanvas(const Transform* t) {
        if (!sortingCanvasesFound_) {
            sortingCanvasesFound_ = true;
            for (Canvas* c : Canvas::EnabledCanvases()) {
                if (c->overrideSorting() && !c->isRootCanvas()) sortingCanvases_.push_back(c->transform());
            }
        }
        for (const Transform* c : sortingCanvases_) {
            if (c != t && c->IsChildOf(t)) return true;
        }
        return false;
    }

    const std::function<void(const CanvasDrawItem&)>& fn_;
    std::vector<Unit> units_;
    bool sortingCanvasesFound_ = false;
    std::vector<const Transform*> sortingCanvases_;
    bool pruning_ = false;
    Vector2 point_;
    const std::vector<SubtreeBox>* boxes_ = nullptr;
};

// Where an object sits in the loaded scenes, for ordering root canvases of equal order.
std::vector<int> HierarchyKey(const Transform* t) {
    std::vector<int> key;
    for (const Transform* p = t; p; p = p->parent()) key.push_back(p->GetSiblingIndex());
    key.push_back(World::IsPersistent(t->root()->gameObject()) ? 1 : 0);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

namespace {

// Root canvases in draw order: sorting layer, order, then place in the hierarchy.
void WalkRoots(Walk& walk) {
    RectTransform::FlushPending();
    struct Root {
        Canvas* canvas;
        int layer, order;
        std::vector<int> key;
    };
    std::vector<Root> roots;
    for (Canvas* c : Canvas::EnabledCanvases()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas())
            roots.push_back({c, c->sortingLayerID(), c->sortingOrder(), {}});
    }
    if (roots.empty()) return;
    if (roots.size() > 1) {
        for (auto& r : roots) r.key = HierarchyKey(r.canvas->transform());
        std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
            return std::tie(a.layer, a.order, a.key) < std::tie(b.layer, b.order, b.key);
        });
    }
    for (const auto& r : roots) walk.Root(r.canvas);
}

}  // namespace

void CanvasWalker::Visit(const std::function<void(const CanvasDrawItem&)>& fn) {
    Walk walk(fn);
    WalkRoots(walk);
}

void CanvasWalker::VisitAt(Vector2 screenPoint, const std::function<void(const CanvasDrawItem&)>& fn) {
    Walk walk(fn);
    walk.Only(screenPoint);
    RectTransform::FlushPending();
    Boxes().Begin();
    WalkRoots(walk);
}

bool CanvasWalker::DrawsAbove(const CanvasDrawItem& a, const CanvasDrawItem& b) {
    return std::tie(a.sortingLayerID, a.sortingOrder, a.canvasIndex, a.depth) >
           std::tie(b.sortingLayerID, b.sortingOrder, b.canvasIndex, b.depth);
}

std::vector<CanvasDrawItem> CanvasWalker::DrawOrder() {
    std::vector<CanvasDrawItem> items;
    Visit([&](const CanvasDrawItem& item) { items.push_back(item); });
    std::stable_sort(items.begin(), items.end(),
                     [](const CanvasDrawItem& a, const CanvasDrawItem& b) { return DrawsAbove(b, a); });
    return items;
}

}  // namespace engine
