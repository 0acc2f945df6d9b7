#pragma once
// A read cursor over one record buffer (little-endian, no header, fields in writing order).
// Plain reads throw std::out_of_range on short data and leave the position alone; defaulted
// and length-prefixed reads never fail. A count or length never reserves more than the bytes
// that remain. The reader neither copies nor owns the buffer.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/sdk/core/INativeDataReader.h"
#include "game/sdk/core/NativeBytes.h"

namespace Fernvale {

class NativeDataReader {
public:
    NativeDataReader(std::nullptr_t) {}
    explicit NativeDataReader(std::span<const std::uint8_t> data) : data_(data), null_(false) {}
    explicit NativeDataReader(const Bytes& data) : data_(data), null_(false) {}
    explicit NativeDataReader(const NullableBytes& data) : null_(!data) {
        if (data) data_ = *data;
    }
    // The reader borrows the buffer: a temporary would be gone before the first read.
    NativeDataReader(Bytes&&) = delete;
    NativeDataReader(NullableBytes&&) = delete;

    std::span<const std::uint8_t> Data() const { return data_; }
    bool Null() const { return null_; }
    std::int32_t Offset() const { return static_cast<std::int32_t>(offset_); }
    std::size_t Remaining() const { return data_.size() - offset_; }

    std::uint8_t ReadByte();
    bool ReadBoolean();
    std::int16_t ReadShort();
    std::int32_t ReadInt();
    std::int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();

    std::uint8_t ReadByte(std::uint8_t fallback);
    bool ReadBoolean(bool fallback);
    std::int16_t ReadShort(std::int16_t fallback);
    std::int32_t ReadInt(std::int32_t fallback);
    std::int64_t ReadLong(std::int64_t fallback);
    float ReadFloat(float fallback);
    double ReadDouble(double fallback);

    NullableBytes ReadBytes();
    // Invalid UTF-8 reads as U+FFFD.
    NullableString ReadString();
    NullableIntArray ReadIntArray();
    NullableFloatArray ReadFloatArray();

    // UTF-8 bytes as text: valid sequences kept byte for byte, each broken one as U+FFFD.
    static std::string DecodeUtf8(std::span<const std::uint8_t> bytes);

    // A nested record: presence byte, then the record's own fields; absent (0 or no byte
    // left) reads as null.
    template <class T>
    requires std::derived_from<T, INativeDataReader> && std::default_initializable<T> std::shared_ptr<T>
    ReadNativeData() {
        if (!ReadBoolean(false)) return nullptr;
        auto record = std::make_shared<T>();
        record->Reader(*this);
        return record;
    }

    // A record sequence: count (-1 null), then every element as a nested record. Every
    // element takes at least its presence byte, so once the data runs out the sequence
    // stops there instead of making up absent elements.
    template <class T>
    requires std::derived_from<T, INativeDataReader> && std::default_initializable<T>
        std::optional<std::vector<std::shared_ptr<T>>> ReadNativeDataArray() {
        const std::int32_t count = ReadInt(-1);
        if (count < 0) return std::nullopt;
        std::vector<std::shared_ptr<T>> records;
        records.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), Remaining()));
        for (std::int32_t i = 0; i < count && Remaining() > 0; ++i) records.push_back(ReadNativeData<T>());
        return records;
    }
    template <class T>
    requires std::derived_from<T, INativeDataReader> && std::default_initializable<T>
        std::optional<std::vector<std::shared_ptr<T>>> ReadNativeDataList() {
        return ReadNativeDataArray<T>();
    }

private:
    bool Has(std::size_t n) const { return !null_ && Remaining() >= n; }
    // The n bytes at the position, moving past them; null (position unchanged) when fewer remain.
    const std::uint8_t* Take(std::size_t n);
    const std::uint8_t* TakeOrThrow(std::size_t n);
    // The payload of a length-prefixed field: null for a negative length, empty (payload not
    // skipped) for 0 or a length past the end.
    std::optional<std::span<const std::uint8_t>> ReadPrefixed();

    std::span<const std::uint8_t> data_;
    bool null_ = true;
    std::size_t offset_ = 0;
};

}  // namespace Fernvale
