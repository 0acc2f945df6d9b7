/*
 * Each class ties one type id to a minimum body size and a pair of body methods that forward to
 * the reader and writer. Type and MinBodySize are public and describe the entry, while ReadBody
 * and WriteBody are protected overrides reached through the base class. The classes add no fields,
 * so whatever changes during a call lies in the stream passed in. Id, size and both body methods
 * must change together, since data stored under an id is only readable with the layout it was
 * written in.
 */
#pragma once
// The value codec's built-in entries: ids 1 to 8 and the byte-array entry 9. The primitives
// use the plain reads (short data fails); text and bytes fall back as the record reads do.
#include <cstdint>
#include <string>

#include "game/sdk/core/NativeBytes.h"
#include "game/sdk/core/TypedNativeDataType.h"

namespace Fernvale {

class ByteNativeDataType final : public TypedNativeDataType<std::uint8_t> {
public:
    std::int32_t Type() const override { return 1; }
    std::size_t MinBodySize() const override { return 1; }

protected:
    std::uint8_t ReadBody(NativeDataReader& reader) const override { return reader.ReadByte(); }
    // The static type of the value picks the Write overload, here the one-byte one. The writer
    // deletes Write for types without an overload, so a mismatch stops the build instead of
    // changing the layout.
    void WriteBody(NativeDataWriter& writer, const std::uint8_t& value) const override { writer.Write(value); }
};

class BoolNativeDataType final : public TypedNativeDataType<bool> {
public:
    std::int32_t Type() const override { return 2; }
    std::size_t MinBodySize() const override { return 1; }

protected:
    bool ReadBody(NativeDataReader& reader) const override { return reader.ReadBoolean(); }
    void WriteBody(NativeDataWriter& writer, const bool& value) const override { writer.Write(value); }
};

class Int16NativeDataType final : public TypedNativeDataType<std::int16_t> {
public:
    std::int32_t Type() const override { return 3; }
    // Low byte first: 258 (0x0102) is written as 02 01.
    std::size_t MinBodySize() const override { return 2; }

protected:
    std::int16_t ReadBody(NativeDataReader& reader) const override { return reader.ReadShort(); }
    void WriteBody(NativeDataWriter& writer, const std::int16_t& value) const override { writer.Write(value); }
};

class Int32NativeDataType final : public TypedNativeDataType<std::int32_t> {
public:
    std::int32_t Type() const override { return 4; }
    std::size_t MinBodySize() const override { return 4; }

protected:
    std::int32_t ReadBody(NativeDataReader& reader) const override { return reader.ReadInt(); }
    void WriteBody(NativeDataWriter& writer, const std::int32_t& value) const override { writer.Write(value); }
};

class Int64NativeDataType final : public TypedNativeDataType<std::int64_t> {
public:
    std::int32_t Type() const override { return 5; }
    std::size_t MinBodySize() const override { return 8; }

protected:
    std::int64_t ReadBody(NativeDataReader& reader) const override { return reader.ReadLong(); }
    void WriteBody(NativeDataWriter& writer, const std::int64_t& value) const override { writer.Write(value); }
};

class Float32NativeDataType final : public TypedNativeDataType<float> {
public:
    std::int32_t Type() const override { return 6; }
    std::size_t MinBodySize() const override { return 4; }

protected:
    float ReadBody(NativeDataReader& reader) const override { return reader.ReadFloat(); }
    // Written as its bit pattern, so -0 keeps its sign and no rounding takes place.
    void WriteBody(NativeDataWriter& writer, const float& value) const override { writer.Write(value); }
};

class Float64NativeDataType final : public TypedNativeDataType<double> {
public:
    std::int32_t Type() const override { return 7; }
    std::size_t MinBodySize() const override { return 8; }

protected:
    double ReadBody(NativeDataReader& reader) const override { return reader.ReadDouble(); }
    void WriteBody(NativeDataWriter& writer, const double& value) const override { writer.Write(value); }
};

// Text values are std::string; a null text inside a text array stays null.
class StringNativeDataType final : public TypedNativeDataType<std::string, NullableString> {
public:
    std::int32_t Type() const override { return 8; }
    // Four bytes is the length field alone. Null text writes -1 and empty text writes 0, both with
    // nothing after it, while "abc" takes 4 + 3 = 7 bytes.
    std::size_t MinBodySize() const override { return 4; }

protected:
    NullableString ReadBody(NativeDataReader& reader) const override { return reader.ReadString(); }
    void WriteBody(NativeDataWriter& writer, const NullableString& value) const override { writer.WriteString(value); }
};

// The body methods work on NullableBytes rather than Bytes, so a null array passes through them as
// length -1 and stays distinct from an empty one.
class BytesNativeDataType final : public TypedNativeDataType<Bytes, NullableBytes> {
public:
    std::int32_t Type() const override { return 9; }
    std::size_t MinBodySize() const override { return 4; }

protected:
    NullableBytes ReadBody(NativeDataReader& reader) const override { return reader.ReadBytes(); }
    void WriteBody(NativeDataWriter& writer, const NullableBytes& value) const override { writer.WriteBytes(value); }
};

}  // namespace Fernvale
