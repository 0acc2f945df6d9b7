/*
 * Encodes and decodes the header and the single items of a language table. Writing goes through
 * little-endian byte helpers, so the layout does not depend on the host. Reading cuts every field
 * with Take, which checks the bounds and moves the shared position, and then decodes the text.
 * ReadHeader takes no position and only copies the fields out; its caller judges the mark and
 * version.
 */
#include "game/sdk/core/LanguageTextAsset.h"

#include "engine/graphics/Utf8.h"
#include "engine/util/Format.h"

namespace Fernvale {

namespace {

constexpr std::size_t MaxKeyBytes = 255;
constexpr std::size_t MaxValueCode = 65535;

void Put8(std::ostream& out, std::uint8_t v) { out.put(static_cast<char>(v)); }

void Put16(std::ostream& out, std::uint16_t v) {
    Put8(out, static_cast<std::uint8_t>(v & 0xFF));
    Put8(out, static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::ostream& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) Put8(out, static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

// The cast comes before any widening: where char is signed, a byte of 0x80 or more would otherwise
// turn negative and spoil the lengths built from it.
std::uint8_t Byte(std::string_view data, std::size_t at) { return static_cast<std::uint8_t>(data[at]); }

// `count` bytes at `pos`, or EndOfStream when fewer remain.
std::string_view Take(std::string_view data, std::size_t& pos, std::size_t count) {
    // Comparing with the bytes left avoids the overflow that pos + count could have; it relies on
    // pos not being past the end.
    if (count > data.size() - pos) throw LanguageTextAsset::EndOfStream();
    const std::string_view bytes = data.substr(pos, count);
    pos += count;
    return bytes;
}

// The text of UTF-8 bytes, each broken sequence as U+FFFD.
std::string Decode(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    // Next moves i past what it decoded, so the loop has no step of its own.
    for (std::size_t i = 0; i < bytes.size();) engine::utf8::Append(text, engine::utf8::Next(bytes, i));
    return text;
}

}  // namespace

void LanguageTextAsset::WriteHeader(std::ostream& out) {
    out.write(StrChecked.data(), static_cast<std::streamsize>(StrChecked.size()));
    Put32(out, CurrentVersion);
}

void LanguageTextAsset::WriteItem(std::ostream& out, const std::optional<std::string>& key,
                                  const std::optional<std::string>& value) {
    if (!key) throw std::invalid_argument("Key must be non-null.");
    // The length is stored in one byte, where 256 would become 0.
    if (key->size() > MaxKeyBytes)
        throw std::invalid_argument(engine::Format("Key length: {0}, It is bigger.", key->size()));
    Put8(out, 0);
    Put8(out, static_cast<std::uint8_t>(key->size()));
    if (!value) {
        Put16(out, 0);
    } else if (value->empty()) {
        Put16(out, 1);
    } else {
        // The shift by one frees 0 for null and 1 for empty. A value of 300 bytes gets code 301,
        // stored as 2D 01; 65,534 bytes gets 65535, the largest code that fits.
        const std::size_t code = value->size() + 1;
        if (code > MaxValueCode) throw std::invalid_argument(engine::Format("Value length: {0}, It is bigger.", code));
        Put16(out, static_cast<std::uint16_t>(code));
    }
    out.write(key->data(), static_cast<std::streamsize>(key->size()));
    if (value) out.write(value->data(), static_cast<std::streamsize>(value->size()));
}

LanguageTextAsset::Header LanguageTextAsset::ReadHeader(std::string_view data) {
    std::size_t pos = 0;
    const std::string_view bytes = Take(data, pos, 8);
    Header header;
    for (std::size_t i = 0; i < header.Checked.size(); ++i) header.Checked[i] = bytes[i];
    for (std::size_t i = 0; i < 4; ++i) header.Version |= static_cast<std::uint32_t>(Byte(bytes, 4 + i)) << (8 * i);
    return header;
}

std::optional<LanguageTextAsset::Item> LanguageTextAsset::ReadItem(std::string_view data, std::size_t& pos) {
    const std::string_view head = Take(data, pos, 4);
    // pos has already moved by four here, so a caller's loop still advances over a skipped item.
    if (Byte(head, 0) != 0) return std::nullopt;
    const std::size_t keyLength = Byte(head, 1);
    const std::size_t code = Byte(head, 2) | (static_cast<std::size_t>(Byte(head, 3)) << 8);
    Item item;
    // The length counts stored bytes, so the field is cut before decoding, which may change its
    // size.
    item.first = Decode(Take(data, pos, keyLength));
    if (code == 1) {
        item.second = std::string();
    } else if (code >= 2) {
        item.second = Decode(Take(data, pos, code - 1));
    }
    return item;
}

}  // namespace Fernvale
