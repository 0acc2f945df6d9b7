/*
 * Supplies the std::any handling for one value type, so a derived class writes just ReadBody and
 * WriteBody for a single element. Single values travel as V, with null read as an empty any;
 * arrays are read as vector<E>, so null stays inside the elements.
 */
#pragma once
// The shared part of the value codec's entries: values of type V, array elements of type E
// (E keeps null where V cannot, as NullableString for text; reads give vector<E>, writes
// also take vector<V>).
#include <any>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "game/sdk/core/INativeDataType.h"
#include "game/sdk/core/NativeDataReader.h"
#include "game/sdk/core/NativeDataWriter.h"

namespace Fernvale {

template <class V, class E = V>
class TypedNativeDataType : public INativeDataType {
public:
    std::type_index ValueType() const override { return typeid(V); }

    std::any Read(NativeDataReader& reader) const override { return ToAny(ReadBody(reader)); }
    // The cast throws std::bad_any_cast unless the any holds exactly a V, so the empty any that
    // Read gives for null cannot be passed back here.
    void Write(NativeDataWriter& writer, const std::any& value) const override {
        WriteBody(writer, E(std::any_cast<const V&>(value)));
    }

    std::vector<std::type_index> ArrayTypes() const override {
        if constexpr (std::is_same_v<V, E>)
            return {typeid(std::vector<E>)};
        else
            return {typeid(std::vector<E>), typeid(std::vector<V>)};
    }
    // Takes a count the caller already has, whereas WriteArray writes the count itself before the
    // elements.
    std::any ReadArray(NativeDataReader& reader, std::int32_t count) const override {
        std::vector<E> values;
        values.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) values.push_back(ReadBody(reader));
        return values;
    }
    void WriteArray(NativeDataWriter& writer, const std::any& array) const override {
        // The pointer cast gives null on a mismatch, which lets vector<V> be tried next.
        if (const auto* values = std::any_cast<std::vector<E>>(&array)) return WriteAll(writer, *values);
        if constexpr (!std::is_same_v<V, E>) WriteAll(writer, std::any_cast<const std::vector<V>&>(array));
    }

protected:
    virtual E ReadBody(NativeDataReader& reader) const = 0;
    virtual void WriteBody(NativeDataWriter& writer, const E& value) const = 0;

private:
    // Chooses by the shape of E: optional-like values are unwrapped, pointer-like ones are tested
    // but kept whole, others pass through. Null becomes an empty any.
    static std::any ToAny(E value) {
        if constexpr (requires { value.has_value(); }) {
            if (!value) return {};
            return std::move(*value);
        } else if constexpr (requires { value.get(); }) {
            if (!value) return {};
            return value;
        } else {
            return value;
        }
    }
    template <class X>
    void WriteAll(NativeDataWriter& writer, const std::vector<X>& values) const {
        writer.Write(static_cast<std::int32_t>(values.size()));
        for (const X& value : values) WriteBody(writer, E(value));
    }
};

}  // namespace Fernvale
