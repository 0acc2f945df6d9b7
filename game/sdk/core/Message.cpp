/*
 * Copies a native payload into the message and renders the message as one line for people to read.
 * Text payloads are decoded and other kinds shown as hex, while a missing payload prints as null.
 */
#include "game/sdk/core/Message.h"

namespace Fernvale {

Message::Message(std::int32_t key, std::int32_t state, std::uint8_t dataType, const void* address, std::int32_t size)
    : Key(key), State(state), DataType(dataType) {
    if (!address || size < 0) return;
    const auto* p = static_cast<const std::uint8_t*>(address);
    // The bytes are copied, so the message does not need the native memory afterwards.
    RawData = Bytes(p, p + size);
}

NullableString Message::DecodeText() const {
    if (!RawData) return std::nullopt;
    return NativeDataReader::DecodeUtf8(*RawData);
}

std::string Message::ToString() const {
    std::string raw = "null";
    if (RawData && DataType == TypeString) {
        // DecodeText is empty only without RawData, which the condition has ruled out.
        raw = "\"" + *DecodeText() + "\"";
    } else if (RawData) {
        static constexpr char HEX[] = "0123456789ABCDEF";
        raw = "\"";
        for (std::size_t i = 0; i < RawData->size(); ++i) {
            if (i > 0) raw += '-';
            raw += HEX[(*RawData)[i] >> 4];
            raw += HEX[(*RawData)[i] & 0xF];
        }
        raw += "\"";
    }
    return "{ \"Key\": " + std::to_string(Key) + ", \"State\": " + std::to_string(State) +
           ", \"Type\": " + std::to_string(DataType) + ", \"RawData\": " + raw + "}";
}

}  // namespace Fernvale
