/*
 * Prints the edges as decimal text: ShareRectI(5) gives 5 four times.
 */
#include "game/sdk/core/ShareRectI.h"

namespace Fernvale {

std::string ShareRectI::ToString() const {
    return "{Left: " + std::to_string(Left) + ", Right: " + std::to_string(Right) + ", Top: " + std::to_string(Top) +
           ", Bottom: " + std::to_string(Bottom) + "}";
}

}  // namespace Fernvale
