/*
 * Holds the screen's size, density and safe area as static state shared by the whole process. The
 * setters test their input before the first write, so a refused value leaves the state as it was.
 */
#include "engine/ui/Screen.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen: resolution " + std::to_string(width) + "x" + std::to_string(height) +
                     " refused, keeping " + std::to_string(width_) + "x" + std::to_string(height_));
        return;
    }
    width_ = width;
    height_ = height;
    safeArea_ = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    // Comes last, so that canvases refreshed here find the new size and safe area in place.
    Canvas::RefreshRootCanvases();
}

void Screen::SetSafeArea(Rect area) {
    // NaN compares false with 0 and would pass the sign tests alone, hence isfinite.
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) || !std::isfinite(area.height) ||
        area.width < 0 || area.height < 0) {
        Log::Warning("Screen: safe area refused, keeping the current one");
        return;
    }
    safeArea_ = area;
}

void Screen::SetDpi(float dpi) {
    if (!std::isfinite(dpi) || dpi < 0) {
        Log::Warning("Screen: dpi refused");
        return;
    }
    dpi_ = dpi;
}

void Screen::Reset() {
    width_ = DEFAULT_WIDTH;
    height_ = DEFAULT_HEIGHT;
    dpi_ = 440;
    safeArea_ = Rect(0, 0, DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

namespace {
// The comma expression registers the hook while statics are initialised, then yields true.
[[maybe_unused]] const bool screenResetRegistered = (Engine::AddResetHook([] { Screen::Reset(); }), true);
}

}  // namespace engine
