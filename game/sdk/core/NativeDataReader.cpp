/*
 * Decodes fields from a borrowed buffer by moving one offset forward. Every read ends in Take, the
 * only place that advances the offset, and it does so only when all the wanted bytes are there.
 * Plain reads turn its null result into an exception, defaulted reads into the fallback. Strings,
 * byte buffers and arrays share ReadPrefixed, which settles null, empty and overlong lengths
 * before the payload is converted.
 */
#include "game/sdk/core/NativeDataReader.h"

#include <bit>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/graphics/Utf8.h"

namespace Fernvale {

namespace {

template <class U>
U LittleEndian(const std::uint8_t* p) {
    // Bytes are joined by shifting, so neither the host's byte order nor the pointer's alignment
    // matters: 2C 01 00 00 gives 0x12C, or 300.
    U value = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(p[i]) << (8 * i);
    return value;
}

std::int16_t Int16(const std::uint8_t* p) { return static_cast<std::int16_t>(LittleEndian<std::uint16_t>(p)); }
std::int32_t Int32(const std::uint8_t* p) { return static_cast<std::int32_t>(LittleEndian<std::uint32_t>(p)); }
std::int64_t Int64(const std::uint8_t* p) { return static_cast<std::int64_t>(LittleEndian<std::uint64_t>(p)); }
// The bits are taken over as they are, with no numeric conversion.
float Float32(const std::uint8_t* p) { return std::bit_cast<float>(LittleEndian<std::uint32_t>(p)); }
double Float64(const std::uint8_t* p) { return std::bit_cast<double>(LittleEndian<std::uint64_t>(p)); }

}  // namespace

std::string NativeDataReader::DecodeUtf8(std::span<const std::uint8_t> bytes) {
    const std::string_view in(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        const std::size_t start = i;
        const char32_t cp = engine::utf8::Next(in, i);
        // Next yields U+FFFD both for a broken sequence and for a correctly encoded U+FFFD, so the
        // source bytes tell them apart. Whatever was valid is copied unchanged.
        if (cp == 0xFFFD && in.substr(start, i - start) != "\xEF\xBF\xBD")
            engine::utf8::Append(out, cp);
        else
            out.append(in.substr(start, i - start));
    }
    return out;
}

const std::uint8_t* NativeDataReader::Take(std::size_t n) {
    // A null buffer fails even for n = 0, while an empty one does not.
    if (!Has(n)) return nullptr;
    const std::uint8_t* p = data_.data() + offset_;
    offset_ += n;
    return p;
}

const std::uint8_t* NativeDataReader::TakeOrThrow(std::size_t n) {
    if (const std::uint8_t* p = Take(n)) return p;
    throw std::out_of_range(null_ ? "read from a null record buffer"
                                  : "record buffer ends at " + std::to_string(offset_) + ", " + std::to_string(n) +
                                        " more bytes wanted");
}

std::uint8_t NativeDataReader::ReadByte() { return *TakeOrThrow(1); }
bool NativeDataReader::ReadBoolean() { return *TakeOrThrow(1) != 0; }
std::int16_t NativeDataReader::ReadShort() { return Int16(TakeOrThrow(2)); }
std::int32_t NativeDataReader::ReadInt() { return Int32(TakeOrThrow(4)); }
std::int64_t NativeDataReader::ReadLong() { return Int64(TakeOrThrow(8)); }
float NativeDataReader::ReadFloat() { return Float32(TakeOrThrow(4)); }
double NativeDataReader::ReadDouble() { return Float64(TakeOrThrow(8)); }

// In the defaulted reads a field that is cut short consumes nothing: ReadInt(7) with three bytes
// left returns 7, and those three bytes are still there for the next read.
std::uint8_t NativeDataReader::ReadByte(std::uint8_t fallback) {
    const std::uint8_t* p = Take(1);
    return p ? *p : fallback;
}
bool NativeDataReader::ReadBoolean(bool fallback) {
    const std::uint8_t* p = Take(1);
    return p ? *p != 0 : fallback;
}
std::int16_t NativeDataReader::ReadShort(std::int16_t fallback) {
    const std::uint8_t* p = Take(2);
    return p ? Int16(p) : fallback;
}
std::int32_t NativeDataReader::ReadInt(std::int32_t fallback) {
    const std::uint8_t* p = Take(4);
    return p ? Int32(p) : fallback;
}
std::int64_t NativeDataReader::ReadLong(std::int64_t fallback) {
    const std::uint8_t* p = Take(8);
    return p ? Int64(p) : fallback;
}
float NativeDataReader::ReadFloat(float fallback) {
    const std::uint8_t* p = Take(4);
    return p ? Float32(p) : fallback;
}
double NativeDataReader::ReadDouble(double fallback) {
    const std::uint8_t* p = Take(8);
    return p ? Float64(p) : fallback;
}

std::optional<std::span<const std::uint8_t>> NativeDataReader::ReadPrefixed() {
    // A missing or cut length prefix becomes -1 and so reads as null, just like a stored negative
    // length.
    const std::int32_t n = ReadInt(-1);
    if (n < 0) return std::nullopt;
    // The sign was tested first, because a negative length cast to size_t would be huge. A length
    // of 10 with 3 bytes left gives an empty payload, and the offset stays right behind the
    // prefix.
    if (n == 0 || static_cast<std::size_t>(n) > Remaining()) return std::span<const std::uint8_t>();
    // This cannot return null: the length fits, and a null buffer has already left through the -1
    // fallback.
    const std::uint8_t* p = Take(static_cast<std::size_t>(n));
    return std::span<const std::uint8_t>(p, static_cast<std::size_t>(n));
}

NullableBytes NativeDataReader::ReadBytes() {
    const auto payload = ReadPrefixed();
    if (!payload) return std::nullopt;
    return Bytes(payload->begin(), payload->end());
}

NullableString NativeDataReader::ReadString() {
    const auto payload = ReadPrefixed();
    if (!payload) return std::nullopt;
    return DecodeUtf8(*payload);
}

NullableIntArray NativeDataReader::ReadIntArray() {
    const auto payload = ReadPrefixed();
    if (!payload) return std::nullopt;
    // The prefix counts bytes, not elements. A payload of 10 bytes gives two values; the last two
    // bytes are dropped, though the offset has already passed them.
    std::vector<std::int32_t> values(payload->size() / 4);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = Int32(payload->data() + 4 * i);
    return values;
}

NullableFloatArray NativeDataReader::ReadFloatArray() {
    const auto payload = ReadPrefixed();
    if (!payload) return std::nullopt;
    // As with the integers, an incomplete last element is left out, so the loop stays inside the
    // payload.
    std::vector<float> values(payload->size() / 4);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = Float32(payload->data() + 4 * i);
    return values;
}

}  // namespace Fernvale
