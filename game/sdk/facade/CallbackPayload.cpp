/*
 * Converts the payload to and from JSON text, with the field names given once in Bind.
 */
#include "game/sdk/facade/CallbackPayload.h"

#include "engine/core/TypeBuilder.h"
#include "game/sdk/facade/JsonRecord.h"

namespace Ombrix {

CallbackPayload CallbackPayload::FromJson(std::string_view text) {
    return ReadRecord<CallbackPayload>(text, "CallbackPayload");
}

std::string CallbackPayload::ToJson() const { return WriteRecord(*this); }

std::string CallbackPayload::WrapValue(std::string identifier, std::string value) {
    return CallbackPayload(std::move(identifier), std::move(value)).ToJson();
}

// These strings are the JSON keys, so renaming one changes the message format shared with the
// native side.
void CallbackPayload::Bind(engine::RecordBuilder<CallbackPayload>& b) {
    b.Field("identifier", &CallbackPayload::identifier).Field("value", &CallbackPayload::value);
}

}  // namespace Ombrix
