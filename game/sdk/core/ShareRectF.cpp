/*
 * Joins the four edges in declaration order and leaves the number text to engine::ToDisplayString.
 */
#include "game/sdk/core/ShareRectF.h"

#include "engine/util/Format.h"

namespace Fernvale {

std::string ShareRectF::ToString() const {
    return "{Left: " + engine::ToDisplayString(Left) + ", Right: " + engine::ToDisplayString(Right) +
           ", Top: " + engine::ToDisplayString(Top) + ", Bottom: " + engine::ToDisplayString(Bottom) + "}";
}

}  // namespace Fernvale
