#pragma once
// A rectangle of whole numbers shared with the native side: its four edges.
#include <cstdint>
#include <string>

namespace Fernvale {

struct ShareRectI {
    std::int32_t Left = 0;
    std::int32_t Right = 0;
    std::int32_t Top = 0;
    std::int32_t Bottom = 0;

    ShareRectI() = default;
    ShareRectI(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom)
        : Left(left), Right(right), Top(top), Bottom(bottom) {}
    explicit ShareRectI(std::int32_t all) : ShareRectI(all, all, all, all) {}

    std::string ToString() const;
    bool operator==(const ShareRectI&) const = default;
};

}  // namespace Fernvale
