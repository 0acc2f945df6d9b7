#pragma once
// One depth-first pass over every enabled root canvas, yielding each enabled graphic of
// an active object with its world placement, its rectangle, the canvas-group state it
// inherits, the clip of the rectangle masks over it and its draw order. The pass carries placements down the tree, so each graphic
// costs a constant amount whatever its depth; hits and drawing both start from here.
//
// A pass for one point (the raycast's) yields only what holds it (in its rectangle and its
// clip) and leaves out subtrees whose screen boxes, or whose mask's clip, miss it.
//
// Draw order: sorting layer, then the sorting order of the graphic's sorting canvas (a
// root canvas, or a nested one that overrides sorting), then the canvas's place in the
// pass (root canvases of equal order in hierarchy order), then the graphic's place in its
// canvas's depth-first order: later siblings and children draw above earlier ones.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class GraphicRaycaster;

// A world transform as the Transform class composes it: a point p in local units lands at
// origin + axisX * p.x + axisY * p.y + axisZ * p.z.
struct CanvasPlacement {
    Vector3 origin;
    Vector3 axisX{1, 0, 0}, axisY{0, 1, 0}, axisZ{0, 0, 1};

    Vector3 TransformPoint(Vector3 p) const { return origin + axisX * p.x + axisY * p.y + axisZ * p.z; }
    // Where a screen ray (straight into the screen) meets the local plane z = 0; false when
    // the plane is seen edge-on.
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
};

struct CanvasDrawItem {
    Graphic* graphic = nullptr;
    // The raycaster whose canvas holds the graphic; none means nothing can hit it.
    GraphicRaycaster* raycaster = nullptr;
    const Canvas* sortingCanvas = nullptr;
    int sortingLayerID = 0;
    int sortingOrder = 0;
    int canvasIndex = 0;  // the sorting canvas's place in the pass
    int depth = 0;        // place in the sorting canvas's depth-first order
    float groupAlpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    CanvasPlacement placement;
    Rect rect;  // local units
    // What the enabled masks over the graphic leave of the screen (their rectangles'
    // screen boxes overlapped), when any does; nothing outside it is drawn or hit.
    bool clipped = false;
    Rect clip;  // screen pixels
};

class CanvasWalker {
public:
    // Items come in pass order (not yet sorted across canvases).
    static void Visit(const std::function<void(const CanvasDrawItem&)>& fn);
    // The same pass for one screen point: only the items whose rectangles and clips hold it,
    // in the same order, leaving out subtrees none of whose rectangles (active or not) can
    // hold it and masked subtrees whose clip misses it; depth and canvas places then count
    // only what was walked.
    static void VisitAt(Vector2 screenPoint, const std::function<void(const CanvasDrawItem&)>& fn);
    // Every item, bottom first.
    static std::vector<CanvasDrawItem> DrawOrder();
    // True when `a` is drawn above `b`.
    static bool DrawsAbove(const CanvasDrawItem& a, const CanvasDrawItem& b);
};

}  // namespace engine
