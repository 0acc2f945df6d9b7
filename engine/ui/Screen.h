#pragma once
// The phone screen in pixels: what the simulated phone, the host and tests set, and
// what canvases and the game read.
#include "engine/ui/Rect.h"

namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 1080;
    static constexpr int DEFAULT_HEIGHT = 1920;

    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // Pixels, origin at the bottom left; the whole screen unless the device says otherwise.
    static Rect safeArea() { return safeArea_; }

    // A new resolution also resets the safe area to the whole screen; a size that is not
    // positive is refused with a warning. Root canvases follow at once.
    static void SetResolution(int width, int height);
    static void SetSafeArea(Rect area);
    static void SetDpi(float dpi);

    // Back to the defaults (a fresh world).
    static void Reset();

private:
    static inline int width_ = DEFAULT_WIDTH;
    static inline int height_ = DEFAULT_HEIGHT;
    static inline float dpi_ = 440;
    static inline Rect safeArea_{0, 0, DEFAULT_WIDTH, DEFAULT_HEIGHT};
};

}  // namespace engine
