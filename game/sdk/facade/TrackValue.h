#pragma once
// One parameter value of an analytics event, and the parameter map (insertion order).
// Written as JSON: texts as strings, integers as plain numbers, 32-bit floats in their
// shortest round-trip form, flags as true/false, null as null, lists and maps as given.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace Ombrix {

class TrackValue {
public:
    TrackValue() = default;
    TrackValue(std::nullptr_t) {}
    TrackValue(bool value) : json_(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TrackValue(T value) : json_(value) {}
    // A character is text.
    TrackValue(char value) : json_(std::string(1, value)) {}
    // Through the float's own shortest text: 0.1f is written 0.1, whatever the locale.
    TrackValue(float value) : json_(engine::FloatToJson(value)) {}
    TrackValue(double value) : json_(value) {}
    // A null C string is null, not an empty text.
    TrackValue(const char* value) {
        if (value) json_ = value;
    }
    TrackValue(std::string value) : json_(std::move(value)) {}
    TrackValue(std::string_view value) : json_(std::string(value)) {}
    TrackValue(const std::optional<std::string>& value) {
        if (value) json_ = *value;
    }
    // Lists and maps.
    TrackValue(engine::Json value) : json_(std::move(value)) {}

    bool IsNull() const { return json_.is_null(); }
    const engine::Json& ToJson() const { return json_; }

    bool operator==(const TrackValue&) const = default;

private:
    engine::Json json_;
};

using TrackParameters = nlohmann::ordered_map<std::string, TrackValue>;

// "" for an empty map; otherwise one compact JSON object, keys in the map's order.
std::string ToParameterText(const TrackParameters& parameters);

}  // namespace Ombrix
