#pragma once
// A message from the native side: key, state and a typed payload copied out of native memory.
#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "game/sdk/core/INativeDataReader.h"
#include "game/sdk/core/NativeBytes.h"
#include "game/sdk/core/NativeDataReader.h"

namespace Fernvale {

class Message {
public:
    static constexpr std::uint8_t TypeString = 1;
    static constexpr std::uint8_t TypeBytes = 2;
    static constexpr std::uint8_t TypeNothing = 3;
    static constexpr std::uint8_t TypeNativeData = 4;

    // Copies `size` bytes from `address`; a null address or a negative size is no payload,
    // size 0 an empty one.
    Message(std::int32_t key, std::int32_t state, std::uint8_t dataType, const void* address, std::int32_t size);
    // Keeps the given payload as it is.
    Message(std::int32_t key, std::int32_t state, std::uint8_t dataType, NullableBytes rawData)
        : Key(key), State(state), DataType(dataType), RawData(std::move(rawData)) {}

    // The payload as text (NullableString), bytes (NullableBytes) or nothing; throws
    // std::runtime_error when the payload kind and the wanted type disagree.
    template <class T>
    T CovertData() const {
        switch (DataType) {
            case TypeString:
                if constexpr (std::is_same_v<T, NullableString>) {
                    return DecodeText();
                } else {
                    throw InputTypeError();
                }
            case TypeBytes:
                if constexpr (std::is_same_v<T, NullableBytes>) {
                    return RawData;
                } else {
                    throw InputTypeError();
                }
            case TypeNothing: return T{};
            case TypeNativeData: throw std::runtime_error("please call CovertNativeData");
            default: throw std::runtime_error("type error.type code: " + std::to_string(DataType));
        }
    }

    // The payload read as one record body (no presence byte in front); null for no payload.
    template <class T>
    requires std::derived_from<T, INativeDataReader> && std::default_initializable<T> std::shared_ptr<T>
    CovertNativeData()
    const {
        if (DataType != TypeNativeData) throw std::runtime_error("type is not NativeData");
        if (!RawData) return nullptr;
        auto record = std::make_shared<T>();
        NativeDataReader reader(*RawData);
        record->Reader(reader);
        return record;
    }

    std::string ToString() const;

    std::int32_t Key;
    std::int32_t State;
    std::uint8_t DataType;
    NullableBytes RawData;

private:
    NullableString DecodeText() const;
    std::runtime_error InputTypeError() const {
        return std::runtime_error("Input Type is error.type code: " + std::to_string(DataType));
    }
};

}  // namespace Fernvale
