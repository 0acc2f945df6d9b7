#pragma once
// Several named files packed into one blob that ships as a text asset ("FVFP"): a header,
// an index of body sizes and names, then the bodies back to back. The reader checks the
// whole index when it reads it and hands out views into the blob, never copies.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"

namespace Fernvale {

class FilePackageTextAsset {
public:
    static constexpr std::uint32_t CurrentVersion = 1;
    static constexpr std::array<std::uint8_t, 4> StrChecked = {'F', 'V', 'F', 'P'};
    static constexpr std::size_t HeaderSize = 12;

    struct Header {
        std::array<std::uint8_t, 4> Checked{};
        std::uint32_t Version = 0;
        std::uint32_t IndexSize = 0;
    };

    // A file to pack; a file without bytes cannot be written.
    struct FileHandle {
        std::string Name;
        std::optional<std::vector<std::uint8_t>> Bytes;
    };

    // An index entry as read: where the body lies in the blob. Entries are the same file
    // when their names are.
    struct FileInfo {
        std::string FileName;
        std::int32_t Start = 0;
        std::int32_t Length = 0;
        bool operator==(const FileInfo& other) const { return FileName == other.FileName; }
    };

    // The blob ends inside its header or its index.
    class EndOfDataError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    // An index entry that cannot describe a body of the blob.
    class FormatError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Writes one package of `files` in their order; a file without bytes fails the write
    // before anything is written.
    static void Writer(std::ostream& out, const std::vector<FileHandle>& files);

    class Reader {
    public:
        // Keeps the asset and takes its bytes as the blob; no asset, no blob.
        explicit Reader(engine::Ref<engine::TextAsset> asset);
        explicit Reader(std::vector<std::uint8_t> bytes);

        // Checks the blob and fills the names; before it runs there are no files. On an
        // error the names read so far stay.
        void ReadHeader();
        std::vector<std::string> FileNames() const;
        // A view of the file's body inside the blob; std::out_of_range for an unknown name.
        std::span<const std::uint8_t> GetFile(std::string_view name) const;
        std::string ToString() const;

    private:
        void Store(FileInfo info);

        struct NameHash {
            using is_transparent = void;
            std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
        };

        engine::Ref<engine::TextAsset> _asset;
        std::optional<std::vector<std::uint8_t>> _bytes;
        // In the order names were first seen; a repeated name replaces its entry in place.
        std::vector<FileInfo> _fileInfos;
        std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> _byName;
    };
};

}  // namespace Fernvale

template <>
struct std::hash<Fernvale::FilePackageTextAsset::FileInfo> {
    std::size_t operator()(const Fernvale::FilePackageTextAsset::FileInfo& info) const {
        return std::hash<std::string>{}(info.FileName);
    }
};
