/*
 * Turns fields into bytes at the end of one growing buffer. Numbers are viewed as unsigned
 * integers of the same width and pushed low byte first, and variable-length fields go through
 * WriteLength before their content. The nullable overloads either write -1 and stop, or unwrap the
 * value for the plain overload. No names or tags are written, so calls must come in the order in
 * which the fields are read back.
 */
#include "game/sdk/core/NativeDataWriter.h"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace Fernvale {

// Swapping with an empty temporary also gives up the old storage, where clear() could keep it.
void NativeDataWriter::Init() { Bytes().swap(stream_); }

void NativeDataWriter::Dispose() { Bytes().swap(stream_); }

void NativeDataWriter::Append(const void* bytes, std::size_t size) {
    // An empty container may hand over a null data pointer, so nothing is done with it.
    if (size == 0) return;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    stream_.insert(stream_.end(), p, p + size);
}

void NativeDataWriter::WriteLength(std::size_t size) {
    // A length that does not fit its field would make every later field unreadable.
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("record field longer than 2147483647 bytes");
    Write(static_cast<std::int32_t>(size));
}

// The unsigned cast keeps the bits: -2 becomes 0xFFFFFFFE and goes out as FE FF FF FF.
void NativeDataWriter::Write(std::int32_t value) { AppendLittleEndian(static_cast<std::uint32_t>(value)); }
void NativeDataWriter::Write(std::uint8_t value) { stream_.push_back(value); }
void NativeDataWriter::Write(bool value) { stream_.push_back(value ? 1 : 0); }
void NativeDataWriter::Write(std::int16_t value) { AppendLittleEndian(static_cast<std::uint16_t>(value)); }
void NativeDataWriter::Write(std::int64_t value) { AppendLittleEndian(static_cast<std::uint64_t>(value)); }
void NativeDataWriter::Write(float value) { AppendLittleEndian(std::bit_cast<std::uint32_t>(value)); }
void NativeDataWriter::Write(double value) { AppendLittleEndian(std::bit_cast<std::uint64_t>(value)); }

void NativeDataWriter::WriteBytes(const Bytes& bytes) {
    WriteLength(bytes.size());
    Append(bytes.data(), bytes.size());
}
void NativeDataWriter::WriteBytes(const NullableBytes& bytes) {
    if (!bytes) return Write(std::int32_t{-1});
    WriteBytes(*bytes);
}

void NativeDataWriter::WriteString(const std::string& text) {
    WriteLength(text.size());
    Append(text.data(), text.size());
}
void NativeDataWriter::WriteString(const NullableString& text) {
    if (!text) return Write(std::int32_t{-1});
    WriteString(*text);
}
// Stops at the first zero character, while the std::string overload writes embedded ones too.
void NativeDataWriter::WriteString(const char* text) {
    if (!text) return Write(std::int32_t{-1});
    const std::size_t size = std::strlen(text);
    WriteLength(size);
    Append(text, size);
}

void NativeDataWriter::WriteIntArray(const std::vector<std::int32_t>& values) {
    // The length counts bytes, not elements: three values give 12.
    WriteLength(values.size() * 4);
    for (const std::int32_t value : values) Write(value);
}
void NativeDataWriter::WriteIntArray(const NullableIntArray& values) {
    if (!values) return Write(std::int32_t{-1});
    WriteIntArray(*values);
}
void NativeDataWriter::WriteFloatArray(const std::vector<float>& values) {
    WriteLength(values.size() * 4);
    for (const float value : values) Write(value);
}
void NativeDataWriter::WriteFloatArray(const NullableFloatArray& values) {
    if (!values) return Write(std::int32_t{-1});
    WriteFloatArray(*values);
}

void NativeDataWriter::WriteNativeData(const INativeDataWriter* record) {
    Write(record != nullptr);
    if (record) record->Writer(*this);
}

}  // namespace Fernvale
