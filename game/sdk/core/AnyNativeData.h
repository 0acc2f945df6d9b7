#pragma once
// The self-describing value codec: a 32-bit type id, then the value's body. Values are
// std::any: empty for null, std::string for text, Bytes, the primitives, std::shared_ptr<T>
// of a registered record, std::vector<E> for a typed array (negated id) and
// std::vector<std::any> for an array of mixed values (-9).
//
// Errors: std::out_of_range for short data, std::runtime_error for bad data (an unknown id,
// a negative count, values nested deeper than MAX_DEPTH), std::invalid_argument for a value
// of no known type or a bad id to register, std::bad_any_cast for a value read as the wrong
// type.
#include <any>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/INativeDataType.h"
#include "game/sdk/core/NativeDataReader.h"
#include "game/sdk/core/NativeDataTypes.h"
#include "game/sdk/core/NativeDataWriter.h"
#include "game/sdk/core/NativeNativeDataType.h"

namespace Fernvale {

class AnyNativeData {
public:
    // Arrays of values and values that carry records inside them share this depth; deeper
    // data is refused, so a crafted buffer cannot exhaust the stack.
    static constexpr int MAX_DEPTH = 64;
    static constexpr std::int32_t NULL_ID = 0;
    static constexpr std::int32_t BYTES_ID = 9;
    static constexpr std::int32_t MIXED_ARRAY_ID = -9;
    static constexpr std::int32_t FIRST_RECORD_ID = 256;

    static void Write(NativeDataWriter& writer, const std::any& value);

    // One value as T: std::any takes anything; null gives T{} for an optional, a shared
    // pointer or std::any, and fails for a plain value type.
    template <class T>
    static T Read(NativeDataReader& reader) {
        return Cast<T>(ReadValue(reader));
    }

    // False when the id or the type is taken; an id outside [256, 2147483647) throws.
    template <class T>
    requires std::derived_from<T, INativeData> && std::default_initializable<T>
    static bool Register(std::int32_t id) {
        CheckRecordId(id);
        return Holder::Instance().Add(std::make_shared<NativeNativeDataType<T>>(id));
    }

    class Holder {
    public:
        static AnyNativeData& Instance();
    };

private:
    AnyNativeData();
    bool Add(std::shared_ptr<INativeDataType> entry);
    static void CheckRecordId(std::int32_t id);
    static std::any ReadValue(NativeDataReader& reader);
    std::any ReadAt(NativeDataReader& reader);
    void WriteValue(NativeDataWriter& writer, const std::any& value) const;

    template <class T>
    struct IsOptional : std::false_type {};
    template <class U>
    struct IsOptional<std::optional<U>> : std::true_type {};

    template <class T>
    static T Cast(std::any value) {
        if constexpr (std::is_same_v<T, std::any>) {
            return value;
        } else {
            if (!value.has_value()) {
                if constexpr (
                    requires(T t) { t = nullptr; } || requires(T t) { t = std::nullopt; })
                    return T{};
                throw std::bad_any_cast();
            }
            if constexpr (IsOptional<T>::value)
                return T(std::any_cast<typename T::value_type>(std::move(value)));
            else
                return std::any_cast<T>(std::move(value));
        }
    }

    BytesNativeDataType _bytes;
    std::unordered_map<std::int32_t, std::shared_ptr<INativeDataType>> _index;
    std::unordered_map<std::type_index, std::shared_ptr<INativeDataType>> _types;
    // Array type -> the entry of its elements.
    std::unordered_map<std::type_index, std::shared_ptr<INativeDataType>> arrays_;
};

}  // namespace Fernvale
