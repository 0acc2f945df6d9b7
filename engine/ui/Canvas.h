#pragma once
// The root of an interface tree. A root canvas in screen space covers the screen: its
// rectangle is the screen size divided by the scale factor and its scale is the scale
// factor, so world positions under it are screen pixels. A nested canvas with override
// sorting draws at its own sorting order; without it, it draws as part of its parent.
// A disabled canvas hides (and stops hits on) everything under it.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class Canvas : public Behaviour {
    ENGINE_OBJECT(Canvas, Behaviour)
public:
    // Only the overlay is drawn; the camera mode is treated as the overlay and a world
    // space canvas keeps its own placement.
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int value) { sortingOrder_ = value; }
    // Higher layers draw above lower ones, before sorting orders are compared.
    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int value) { sortingLayerID_ = value; }

    // No canvas above this one (a disabled one counts: it hides what is under it).
    bool isRootCanvas() const;
    // The topmost canvas of this tree (this one when it is the root).
    Canvas* rootCanvas() const;
    // The canvas whose sorting order this one draws with: itself when root or overriding.
    const Canvas* sortingCanvas() const;

    // Canvas units to screen pixels: the root canvas's applied factor.
    float scaleFactor() const;
    // The factor used without an enabled canvas scaler.
    void SetScaleFactor(float value);
    float referencePixelsPerUnit() const { return 100.0f; }

    RectTransform* rectTransform() const;

    // Lays a root screen-space canvas over the screen again.
    void Refresh();
    static void RefreshRootCanvases();
    // Enabled canvases in the order they were enabled.
    static std::vector<Canvas*> EnabledCanvases();
    // Settles rectangles and runs pending layout now instead of at the end of the frame.
    static void ForceUpdateCanvases();

    static void Bind(TypeBuilder<Canvas>& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    bool overrideSorting_ = false;
    int sortingOrder_ = 0;
    int sortingLayerID_ = 0;
    float scaleFactor_ = 1;
    float appliedScale_ = 1;
    bool applied_ = false;
};

}  // namespace engine
