#pragma once
// What the native side sends back: the identifier the game passed (or an ad event's name)
// and the value. JSON form {"identifier": text, "value": text}.
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace Ombrix {

struct CallbackPayload {
    std::string identifier;
    std::string value;

    CallbackPayload() = default;
    CallbackPayload(std::string identifier, std::string value)
        : identifier(std::move(identifier)), value(std::move(value)) {}

    // Throws NativeFormatError for text that is not a JSON object of texts.
    static CallbackPayload FromJson(std::string_view text);
    std::string ToJson() const;
    static std::string WrapValue(std::string identifier, std::string value);

    static void Bind(engine::RecordBuilder<CallbackPayload>& b);
};

}  // namespace Ombrix
