#pragma once
// A language's key-to-text table as one compact binary text asset: "QLTA", a version, then
// items back to back. Null and empty values stay apart; keys are at most 255 bytes of
// UTF-8 and values at most 65,534.
//
//   item: flag (1 byte, 0 for an entry), key length (1), value code (2, little-endian:
//         0 null, 1 empty, n = n - 1 bytes), key bytes, value bytes
//
//   LanguageTextAsset::Writer(out, table);
//   LanguageTextAsset::Reader(asset, table);   // adds to table, never clears it
//
// Reading stops at the end of the data; data that ends inside a header, an item header,
// a key or a value is an EndOfStream error, and the table keeps what was added before.
// Broken UTF-8 reads as U+FFFD.
#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/Asset.h"
#include "game/sdk/core/BadLanguageTextAsset.h"

namespace Fernvale {

class LanguageTextAsset {
public:
    static constexpr std::uint32_t CurrentVersion = 1;
    static constexpr std::array<char, 4> StrChecked{'Q', 'L', 'T', 'A'};

    struct Header {
        std::array<char, 4> Checked{};
        std::uint32_t Version = 0;
    };

    // One entry read: its key and its value (none for a null value).
    using Item = std::pair<std::string, std::optional<std::string>>;

    // The data ended inside a header or an item.
    class EndOfStream : public std::runtime_error {
    public:
        EndOfStream() : std::runtime_error("Unable to read beyond the end of the stream.") {}
    };

    // The header, then one item per entry in the map's order; `out` stays open. A refused
    // entry throws std::invalid_argument and leaves what was written before it.
    template <class Map>
    static void Writer(std::ostream& out, const Map& map) {
        WriteHeader(out);
        for (const auto& [key, value] : map) WriteItem(out, key, value);
    }

    // Adds the asset's entries to `map`; a later entry replaces an earlier one of its key.
    template <class Map>
    static void Reader(const engine::TextAsset& asset, Map& map) {
        ReadAll(asset.bytes(), [&](Item item) { map[std::move(item.first)] = std::move(item.second); });
    }

    // As above, from the stream's current position to its end; the stream is closed after.
    template <class Map>
    static void Reader(std::unique_ptr<std::istream> stream, Map& map) {
        std::string data;
        if (stream) data.assign(std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>());
        stream.reset();
        ReadAll(data, [&](Item item) { map[std::move(item.first)] = std::move(item.second); });
    }

    static void WriteHeader(std::ostream& out);
    // Fails with "Key must be non-null.", "Key length: {0}, It is bigger." (nothing
    // written) or "Value length: {0}, It is bigger." (flag and key length written).
    static void WriteItem(std::ostream& out, const std::optional<std::string>& key,
                          const std::optional<std::string>& value);

    // The 8 header bytes at the start of `data`; EndOfStream when they are not all there.
    static Header ReadHeader(std::string_view data);
    // The item at `pos`, moving `pos` past it; none for an item whose flag is not 0 (only
    // its first 4 bytes are taken).
    static std::optional<Item> ReadItem(std::string_view data, std::size_t& pos);

private:
    template <class Put>
    static void ReadAll(std::string_view data, Put&& put) {
        const Header header = ReadHeader(data);
        if (header.Checked != StrChecked) throw BadLanguageTextAsset();
        if (header.Version >= 2) return;
        std::size_t pos = sizeof(Header::Checked) + sizeof(Header::Version);
        while (pos < data.size()) {
            if (auto item = ReadItem(data, pos)) put(std::move(*item));
        }
    }
};

}  // namespace Fernvale
