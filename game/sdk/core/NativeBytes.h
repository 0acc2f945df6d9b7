#pragma once
// The nullable buffers and texts of the native interface: a missing value (null) is kept
// apart from an empty one everywhere they travel.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Fernvale {

using Bytes = std::vector<std::uint8_t>;
using NullableBytes = std::optional<Bytes>;
using NullableString = std::optional<std::string>;
using NullableIntArray = std::optional<std::vector<std::int32_t>>;
using NullableFloatArray = std::optional<std::vector<float>>;

}  // namespace Fernvale
