/*
 * Writes and reads a package of named files held in one blob. The layout is a signature, a version
 * and an index size, then the index, then the file bodies back to back. An index entry holds a
 * size and a name but no offset, so the reader finds each body by adding up the sizes before it,
 * and both sides must keep the same order. ReadHeader has to run before files can be listed or
 * fetched.
 */
#include "game/sdk/core/FilePackageTextAsset.h"

#include <algorithm>
#include <limits>

#include "engine/graphics/Utf8.h"
#include "engine/util/Format.h"
#include "game/sdk/core/BadLanguageTextAsset.h"

namespace Fernvale {
namespace {

using Package = FilePackageTextAsset;
constexpr auto Int32Max = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

// Lowest byte first whatever the host's order: 258 becomes 02 01 00 00.
void PutUInt32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Seven bits a byte, with the high bit set while more follow: 300 becomes AC 02, and 0 still takes
// one byte.
void PutVarUInt(std::vector<std::uint8_t>& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// Reads the blob front to back; every read is checked against its end.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t position() const { return pos_; }

    std::uint8_t Byte() {
        Need(1);
        return bytes_[pos_++];
    }
    std::uint32_t UInt32() {
        Need(4);
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= std::uint32_t(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return value;
    }
    // 7 bits a byte, lowest first; an int32 never needs more than 5 bytes.
    std::uint32_t VarUInt() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 28; shift += 7) {
            const std::uint8_t b = Byte();
            value |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return value;
        }
        const std::uint8_t last = Byte();
        // The fifth byte starts at bit 28, so only its low four bits fit in 32. A larger value
        // would overflow or announce a sixth byte.
        if (last > 0x0F)
            throw Package::FormatError("file name length at " + std::to_string(pos_ - 5) + " is longer than 5 bytes");
        return value | (std::uint32_t(last) << 28);
    }
    std::span<const std::uint8_t> Take(std::size_t count) {
        Need(count);
        auto view = bytes_.subspan(pos_, count);
        pos_ += count;
        return view;
    }

private:
    void Need(std::size_t count) const {
        // Subtracting cannot wrap, because pos_ never passes the end, whereas pos_ + count could
        // for a huge count.
        if (bytes_.size() - pos_ < count) {
            throw Package::EndOfDataError("package ends at byte " + std::to_string(bytes_.size()) + ", " +
                                          std::to_string(count) + " more needed at " + std::to_string(pos_));
        }
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Names are UTF-8; broken sequences read as U+FFFD.
std::string DecodeName(std::span<const std::uint8_t> bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string name;
    name.reserve(raw.size());
    // The loop has no step of its own: Next moves i past the sequence it decodes.
    for (std::size_t i = 0; i < raw.size();) engine::utf8::Append(name, engine::utf8::Next(raw, i));
    return name;
}

}  // namespace

// The whole index is built and checked before the first write, so a file that is refused leaves
// the stream untouched.
void FilePackageTextAsset::Writer(std::ostream& out, const std::vector<FileHandle>& files) {
    std::vector<std::uint8_t> index;
    for (const auto& file : files) {
        if (!file.Bytes) throw std::invalid_argument("file \"" + file.Name + "\" has no bytes");
        // The reader takes both lengths as int32 and refuses negative ones, so larger values must
        // not be written.
        if (file.Bytes->size() > Int32Max || file.Name.size() > Int32Max) {
            throw std::length_error("file \"" + file.Name + "\" is too large for a package");
        }
        PutUInt32(index, static_cast<std::uint32_t>(file.Bytes->size()));
        PutVarUInt(index, static_cast<std::uint32_t>(file.Name.size()));
        index.insert(index.end(), file.Name.begin(), file.Name.end());
    }
    if (index.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("package index too large");
    std::vector<std::uint8_t> header(StrChecked.begin(), StrChecked.end());
    PutUInt32(header, CurrentVersion);
    PutUInt32(header, static_cast<std::uint32_t>(index.size()));
    const auto write = [&out](const std::vector<std::uint8_t>& bytes) {
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(header);
    write(index);
    // Bodies follow in index order, which is what the reader's running offset relies on.
    for (const auto& file : files) write(*file.Bytes);
    out.flush();
    if (!out) throw std::runtime_error("the package could not be written");
}

FilePackageTextAsset::Reader::Reader(engine::Ref<engine::TextAsset> asset) : _asset(asset) {
    // A null asset leaves _bytes empty, and ReadHeader then throws std::invalid_argument.
    if (asset) {
        const std::string& bytes = asset->bytes();
        _bytes.emplace(bytes.begin(), bytes.end());
    }
}

FilePackageTextAsset::Reader::Reader(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

void FilePackageTextAsset::Reader::Store(FileInfo info) {
    const auto found = _byName.find(info.FileName);
    if (found != _byName.end()) {
        // A repeated name replaces the earlier entry in its old place, so the list keeps one entry
        // per name and the last file wins.
        _fileInfos[found->second] = std::move(info);
        return;
    }
    _byName.emplace(info.FileName, _fileInfos.size());
    _fileInfos.push_back(std::move(info));
}

void FilePackageTextAsset::Reader::ReadHeader() {
    if (!_bytes) throw std::invalid_argument("_bytes");
    _fileInfos.clear();
    _byName.clear();
    const std::span<const std::uint8_t> blob(*_bytes);
    Cursor in(blob);
    Header header;
    const auto checked = in.Take(4);
    std::copy(checked.begin(), checked.end(), header.Checked.begin());
    header.Version = in.UInt32();
    header.IndexSize = in.UInt32();
    // Tested after all three fields are read, so a blob shorter than 12 bytes fails as cut data,
    // not as a wrong signature.
    if (header.Checked != StrChecked) throw BadLanguageTextAsset();
    if (header.Version > CurrentVersion) return;  // a later layout: no files we can read

    // Summed in 64 bits, since an IndexSize near the uint32 limit would wrap in 32.
    const std::uint64_t indexEnd = HeaderSize + std::uint64_t(header.IndexSize);
    std::uint64_t nextStart = indexEnd;
    while (in.position() < indexEnd) {
        const std::size_t entryAt = in.position();
        const auto size = static_cast<std::int32_t>(in.UInt32());
        const std::uint32_t nameLength = in.VarUInt();
        if (size < 0) throw FormatError("file at index byte " + std::to_string(entryAt) + " has a negative size");
        if (nameLength > Int32Max)
            throw FormatError("file name at index byte " + std::to_string(entryAt) + " has a negative length");
        std::string name = DecodeName(in.Take(nameLength));
        // An empty file may start exactly at the blob's end. The second test keeps nextStart
        // within the int32 that FileInfo stores.
        if (nextStart + std::uint64_t(size) > blob.size() || nextStart > Int32Max) {
            throw FormatError("file \"" + name + "\" runs from byte " + std::to_string(nextStart) + " to " +
                              std::to_string(nextStart + std::uint64_t(size)) + ", past the package's end at " +
                              std::to_string(blob.size()));
        }
        Store(FileInfo{std::move(name), static_cast<std::int32_t>(nextStart), size});
        // With indexEnd at 42, sizes 10 and 20 give starts 42 and 52. A replaced duplicate still
        // advances the offset, as its body takes up space.
        nextStart += std::uint64_t(size);
    }
}

std::vector<std::string> FilePackageTextAsset::Reader::FileNames() const {
    std::vector<std::string> names;
    names.reserve(_fileInfos.size());
    for (const auto& info : _fileInfos) names.push_back(info.FileName);
    return names;
}

// The span points into the reader's own bytes, so it must not outlive them. Before ReadHeader no
// name is known and the lookup throws.
std::span<const std::uint8_t> FilePackageTextAsset::Reader::GetFile(std::string_view name) const {
    const auto found = _byName.find(name);
    if (found == _byName.end()) throw std::out_of_range("no file \"" + std::string(name) + "\" in the package");
    const FileInfo& info = _fileInfos[found->second];
    // The index was checked against the blob when it was read.
    return std::span<const std::uint8_t>(*_bytes).subspan(static_cast<std::size_t>(info.Start),
                                                          static_cast<std::size_t>(info.Length));
}

std::string FilePackageTextAsset::Reader::ToString() const {
    const std::string asset = _asset ? _asset->GetName() : "";
    const std::string bytes = _bytes ? "byte[" + std::to_string(_bytes->size()) + "]" : "";
    return engine::Format("{0}: {1}, {2}: {3}", "_asset", asset, "_bytes", bytes);
}

}  // namespace Fernvale
