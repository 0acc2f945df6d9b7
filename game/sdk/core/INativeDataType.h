#pragma once
// One entry of the self-describing value codec: its id, the values it handles, and how it
// reads and writes their bodies (no id), alone and as a typed array.
#include <any>
#include <cstddef>
#include <cstdint>
#include <typeindex>
#include <vector>

namespace Fernvale {

class NativeDataReader;
class NativeDataWriter;

class INativeDataType {
public:
    virtual ~INativeDataType() = default;
    virtual std::int32_t Type() const = 0;
    virtual std::type_index ValueType() const = 0;
    // A null body reads as an empty std::any.
    virtual std::any Read(NativeDataReader& reader) const = 0;
    virtual void Write(NativeDataWriter& writer, const std::any& value) const = 0;

    // The array types written under the negated id (the first is the one reads give).
    virtual std::vector<std::type_index> ArrayTypes() const = 0;
    // `count` bodies; the caller has checked the count against the bytes left.
    virtual std::any ReadArray(NativeDataReader& reader, std::int32_t count) const = 0;
    // The element count, then every element's body.
    virtual void WriteArray(NativeDataWriter& writer, const std::any& array) const = 0;
    // The fewest bytes one well-formed body takes.
    virtual std::size_t MinBodySize() const = 0;
};

}  // namespace Fernvale
