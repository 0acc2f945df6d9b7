/*
 * Turns a screen point into an ordered list of hit graphics. Raycast, limited to its own
 * raycaster, and the static RaycastAll, with no limit, share one routine, Cast. Cast collects
 * candidates while the canvas walker runs, sorts them topmost first, and only then asks each
 * graphic's own filter, so the results keep the sorted order.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <tuple>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(GraphicRaycaster, "engine.GraphicRaycaster")

namespace {

std::vector<RaycastResult> Cast(Vector2 screenPoint, const GraphicRaycaster* only) {
    struct Hit {
        Graphic* graphic;
        GraphicRaycaster* raycaster;
        int layer, order, canvasIndex, depth;
        Vector3 world;
    };
    std::vector<Hit> hits;
    CanvasWalker::VisitAt(screenPoint, [&](const CanvasDrawItem& item) {
        // With no `only` given, items of different raycasters are accepted together; an item
        // without a raycaster is dropped either way.
        if (!item.raycaster || (only && item.raycaster != only)) return;
        if (!item.blocksRaycasts || !item.graphic->raycastTarget()) return;
        Vector2 local;
        if (!item.placement.ScreenToLocal(screenPoint, local)) return;  // the pass found it holds the point
        hits.push_back({item.graphic, item.raycaster, item.sortingLayerID, item.sortingOrder, item.canvasIndex,
                        item.depth, item.placement.TransformPoint({local.x, local.y, 0})});
    });
    // Topmost first; filters run after the pass, free to read the hierarchy.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // The tuples compare left to right, so depth decides only between graphics of the same
        // layer, order and canvas: order 5 at depth 0 comes before order 3 at depth 40.
        return std::tie(a.layer, a.order, a.canvasIndex, a.depth) > std::tie(b.layer, b.order, b.canvasIndex, b.depth);
    });
    // The references are taken before the first filter runs, because a filter is virtual code; an
    // entry that no longer resolves when its turn comes is skipped.
    std::vector<Ref<Graphic>> refs;
    refs.reserve(hits.size());
    for (const Hit& h : hits) refs.emplace_back(h.graphic);
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        Graphic* g = refs[i].Get();
        if (!g || !g->IsRaycastLocationValid(screenPoint, nullptr)) continue;
        const Hit& h = hits[i];
        RaycastResult r;
        r.gameObject = Ref<GameObject>(g->gameObject());
        r.graphic = refs[i];
        r.module = Ref<GraphicRaycaster>(h.raycaster);
        r.screenPosition = screenPoint;
        r.worldPosition = h.world;
        r.sortingLayer = h.layer;
        r.sortingOrder = h.order;
        r.depth = h.depth;
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

std::vector<RaycastResult> GraphicRaycaster::Raycast(Vector2 screenPoint) const {
    // A disabled raycaster answers with no hits and spares the walk.
    if (!isActiveAndEnabled()) return {};
    return Cast(screenPoint, this);
}

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(Vector2 screenPoint) { return Cast(screenPoint, nullptr); }

void GraphicRaycaster::Awake() { RequireRectTransform(*gameObject()); }

void GraphicRaycaster::Bind(TypeBuilder<GraphicRaycaster>&) {}

}  // namespace engine
