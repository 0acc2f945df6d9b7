#pragma once
// A rectangle of floats shared with the native side: its four edges.
#include <string>

namespace Fernvale {

struct ShareRectF {
    float Left = 0;
    float Right = 0;
    float Top = 0;
    float Bottom = 0;

    ShareRectF() = default;
    ShareRectF(float left, float right, float top, float bottom) : Left(left), Right(right), Top(top), Bottom(bottom) {}
    explicit ShareRectF(float all) : ShareRectF(all, all, all, all) {}

    // Floats in their shortest round-trip text ("0.5", "-0", "NaN").
    std::string ToString() const;
    bool operator==(const ShareRectF&) const = default;
};

}  // namespace Fernvale
