#pragma once
// One stored preference value, with the type it was stored as.
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// A string key set to "no string": present, but GetString has nothing to return.
struct NullString {
    friend bool operator==(NullString, NullString) = default;
};

using PrefValue = std::variant<bool, std::int32_t, float, std::string, NullString>;

// "bool", "int", "float", "string" or "null string", for log lines.
const char* PrefTypeName(const PrefValue& value);

}  // namespace engine
