#pragma once
// Finds the graphics under a screen point on its canvas. A graphic counts when it is
// enabled on an active object, is a raycast target, its canvas groups block raycasts,
// the point lies in its rectangle and in the rectangle masks over it, and its own filter
// accepts the point. A raycaster covers its canvas and nested canvases without a
// raycaster of their own.
#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;
class Graphic;
class GraphicRaycaster;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<GraphicRaycaster> module;
    Vector2 screenPosition;
    Vector3 worldPosition;  // where the point meets the graphic's plane
    int sortingLayer = 0;
    int sortingOrder = 0;
    int depth = 0;
};

class GraphicRaycaster : public UIBehaviour {
    ENGINE_OBJECT(GraphicRaycaster, UIBehaviour)
public:
    Canvas* canvas() const;

    // The hits of this raycaster, topmost first.
    std::vector<RaycastResult> Raycast(Vector2 screenPoint) const;
    // The hits of every enabled raycaster in one pass, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    static void Bind(TypeBuilder<GraphicRaycaster>& b);

protected:
    void Awake() override;
};

}  // namespace engine
