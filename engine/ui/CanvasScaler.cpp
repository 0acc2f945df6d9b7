/*
 * Turns the screen size into a scale factor for the canvas on the same object. Each setter stores
 * its value and then calls Changed, which has that canvas refresh; enabling and disabling do the
 * same with the live flag. The factor drawn from the screen is computed anew on each call, by a
 * static function that depends on its arguments alone.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/util/Mathf.h"

namespace engine {

ENGINE_REGISTER(CanvasScaler, "engine.CanvasScaler")

float CanvasScaler::ScaleForScreen(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
    // Written as !(x > 0) so that a NaN side is caught along with zero and negative ones; the
    // neutral 1 keeps them out of the divisions and logarithms below.
    if (!(reference.x > 0) || !(reference.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1;
    const float rw = screen.x / reference.x;
    const float rh = screen.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::Expand: return Mathf::Min(rw, rh);
        case ScreenMatchMode::Shrink: return Mathf::Max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending in log space keeps 0.5 neutral between a wide and a tall screen.
            const float m = Mathf::Clamp01(match);
            // For a 2160x960 screen on a 1080x1920 reference the ratios are 2 and 0.5, their logs
            // 1 and -1; a match of 0.5 gives 2^0 = 1, where a plain average would give 1.25.
            const float logW = std::log2(rw), logH = std::log2(rh);
            return std::exp2(logW + (logH - logW) * m);
        }
    }
}

float CanvasScaler::ComputeScaleFactor() const {
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    return ScaleForScreen({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                          referenceResolution_, screenMatchMode_, matchWidthOrHeight_);
}

void CanvasScaler::Changed() {
    if (Canvas* c = GetComponent<Canvas>()) c->Refresh();
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    uiScaleMode_ = mode;
    Changed();
}

void CanvasScaler::SetScaleFactor(float value) {
    scaleFactor_ = value;
    Changed();
}

void CanvasScaler::SetReferenceResolution(Vector2 value) {
    // A refused value leaves the old resolution in place and triggers no refresh.
    if (!(value.x > 0) || !(value.y > 0)) {
        Log::Warning("CanvasScaler: reference resolution must be positive; kept");
        return;
    }
    referenceResolution_ = value;
    Changed();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    screenMatchMode_ = mode;
    Changed();
}

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    matchWidthOrHeight_ = Mathf::Clamp01(value);
    Changed();
}

void CanvasScaler::OnEnable() {
    // Set before the refresh, so a canvas that asks drivesCanvas during it gets the new state.
    live_ = true;
    Changed();
}

void CanvasScaler::OnDisable() {
    live_ = false;
    Changed();
}

void CanvasScaler::Bind(TypeBuilder<CanvasScaler>& b) {
    b.Field("uiScaleMode", &CanvasScaler::uiScaleMode_)
        .Field("scaleFactor", &CanvasScaler::scaleFactor_)
        .Field("referenceResolution", &CanvasScaler::referenceResolution_)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode_)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit_);
}

}  // namespace engine
