// The phone's safe-area text of any bytes: a rectangle it gives is finite and on a screen.
#include <cmath>

#include "game/sdk/facade/Ombrix.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto area = Ombrix::Ombrix::ReadSafeArea(fuzz::Text(data, size));
    if (!area) return 0;
    for (const float v : {area->x, area->y, area->width, area->height}) {
        fuzz::Expect(std::isfinite(v) && std::fabs(v) <= 1e6f, "a safe area beyond any screen");
    }
    return 0;
}
