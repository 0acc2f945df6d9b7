#pragma once
// Gives the canvas on its object a scale factor from the screen size, so the interface
// is authored once at the reference resolution.
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

class CanvasScaler : public UIBehaviour {
    ENGINE_OBJECT(CanvasScaler, UIBehaviour)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(ScaleMode mode);
    // The factor of the constant pixel size mode.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float value);
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 value);
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    // 0 matches the width, 1 the height, in between blends them logarithmically.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float value);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }

    // The factor for the current screen.
    float ComputeScaleFactor() const;
    static float ScaleForScreen(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match);
    // Enabled and live: the canvas takes its factor from this scaler.
    bool drivesCanvas() const { return live_; }

    static void Bind(TypeBuilder<CanvasScaler>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    ScaleMode uiScaleMode_ = ScaleMode::ScaleWithScreenSize;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{1080, 1920};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0;
    float referencePixelsPerUnit_ = 100;
    bool live_ = false;
};

}  // namespace engine
