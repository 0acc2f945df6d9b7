#include "engine/ui/CanvasWalker.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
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

// The walk checks every component of every object: class-database lookups are much
// cheaper than dynamic casts there.
enum class Kind { Other, Canvas, Group, Graphic };

Kind KindOf(const Component* c) {
    static const TypeInfo* const canvasType = &TypeOf<Canvas>();
    static const TypeInfo* const groupType = &TypeOf<CanvasGroup>();
    static const TypeInfo* const graphicType = &TypeOf<Graphic>();
    static const TypeInfo* const behaviourType = &TypeOf<Behaviour>();
    for (const TypeInfo* t = &c->GetType(); t && t != behaviourType; t = t->Base()) {
        if (t == graphicType) return Kind::Graphic;
        if (t == canvasType) return Kind::Canvas;
        if (t == groupType) return Kind::Group;
    }
    return Kind::Other;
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
};

class Walk {
public:
    explicit Walk(const std::function<void(const CanvasDrawItem&)>& fn) : fn_(fn) { units_.reserve(16); }

    void Root(Canvas* canvas) {
        Transform* t = canvas->transform();
        Node n;
        n.position = t->position();
        n.rotation = t->rotation();
        n.rotated = !(n.rotation == Quaternion::identity());
        n.scale = t->lossyScale();
        if (const auto* rt = AsRect(t)) {
            n.size = rt->rect().size();
            n.pivot = rt->pivot();
        }
        units_.push_back({canvas, canvas->sortingLayerID(), canvas->sortingOrder(), static_cast<int>(units_.size())});
        n.unit = static_cast<int>(units_.size()) - 1;
        Visit(t, n, true);
    }

private:
    void Visit(const Transform* t, Node& n, bool isRoot) {
        const GameObject* go = t->gameObject();
        // First the object's canvas and groups, which shape everything on it.
        const auto& components = go->components();
        Kind kinds[16];
        const size_t counted = std::min(components.size(), std::size(kinds));
        bool hasGraphic = false;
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
                    units_.push_back({canvas, canvas->sortingLayerID(), canvas->sortingOrder(),
                                      static_cast<int>(units_.size())});
                    n.unit = static_cast<int>(units_.size()) - 1;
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
            }
        }
        for (size_t i = 0; hasGraphic && i < components.size(); ++i) {
            const Kind kind = i < counted ? kinds[i] : KindOf(components[i].get());
            if (kind != Kind::Graphic) continue;
            auto* g = static_cast<Graphic*>(components[i].get());
            if (!g->enabled()) continue;
            Unit& u = units_[static_cast<size_t>(n.unit)];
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
            item.placement.origin = n.position;
            if (n.rotated) {
                item.placement.axisX = n.rotation * Vector3{n.scale.x, 0, 0};
                item.placement.axisY = n.rotation * Vector3{0, n.scale.y, 0};
                item.placement.axisZ = n.rotation * Vector3{0, 0, n.scale.z};
            } else {
                item.placement.axisX = {n.scale.x, 0, 0};
                item.placement.axisY = {0, n.scale.y, 0};
                item.placement.axisZ = {0, 0, n.scale.z};
            }
            item.rect = Rect({-n.pivot.x * n.size.x, -n.pivot.y * n.size.y}, n.size);
            fn_(item);
        }
        const int count = t->childCount();
        for (int i = 0; i < count; ++i) {
            const Transform* child = t->GetChild(i);
            if (!child->gameObject()->activeSelf()) continue;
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
            Visit(child, cn, false);
        }
    }

    const std::function<void(const CanvasDrawItem&)>& fn_;
    std::vector<Unit> units_;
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

void CanvasWalker::Visit(const std::function<void(const CanvasDrawItem&)>& fn) {
    RectTransform::FlushPending();
    struct Root {
        Canvas* canvas;
        int layer, order;
        std::vector<int> key;
    };
    std::vector<Root> roots;
    for (Canvas* c : Canvas::EnabledCanvases()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back({c, c->sortingLayerID(), c->sortingOrder(), {}});
    }
    if (roots.empty()) return;
    if (roots.size() > 1) {
        for (auto& r : roots) r.key = HierarchyKey(r.canvas->transform());
        std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
            return std::tie(a.layer, a.order, a.key) < std::tie(b.layer, b.order, b.key);
        });
    }
    Walk walk(fn);
    for (const auto& r : roots) walk.Root(r.canvas);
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
