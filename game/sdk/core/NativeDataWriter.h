#pragma once
// Appends fields to a growable record buffer in the layout NativeDataReader takes:
// little-endian whatever the host, -1 for a null byte array, text, numeric array or record
// sequence, and a presence byte (0 or 1) before every nested record.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "game/sdk/core/INativeDataWriter.h"
#include "game/sdk/core/NativeBytes.h"

namespace Fernvale {

class NativeDataWriter {
public:
    NativeDataWriter() { Init(); }

    // Starts a new empty stream; the writer can be reused.
    void Init();
    void Dispose();
    // A copy of every byte written since the last Init.
    Bytes Data() const { return stream_; }

    void Write(std::int32_t value);
    void Write(std::uint8_t value);
    void Write(bool value);
    void Write(std::int16_t value);
    void Write(std::int64_t value);
    void Write(float value);
    void Write(double value);
    // No silent widening or narrowing into a layout the reader does not expect.
    template <class T>
    void Write(T) = delete;

    void WriteBytes(const Bytes& bytes);
    void WriteBytes(const NullableBytes& bytes);
    void WriteString(const std::string& text);
    void WriteString(const NullableString& text);
    // A null pointer is a null text.
    void WriteString(const char* text);
    void WriteIntArray(const std::vector<std::int32_t>& values);
    void WriteIntArray(const NullableIntArray& values);
    void WriteFloatArray(const std::vector<float>& values);
    void WriteFloatArray(const NullableFloatArray& values);

    void WriteNativeData(const INativeDataWriter* record);
    void WriteNativeData(const INativeDataWriter& record) { WriteNativeData(&record); }
    template <class T>
    void WriteNativeData(const std::shared_ptr<T>& record) {
        WriteNativeData(static_cast<const INativeDataWriter*>(record.get()));
    }

    // Count, then every element as a nested record (a null element is one 0 byte), in the
    // collection's order. Elements are records, pointers or shared pointers to records.
    template <std::ranges::sized_range R>
    void WriteNativeDataList(const R& records) {
        Write(static_cast<std::int32_t>(std::ranges::size(records)));
        for (const auto& record : records) WriteNativeData(record);
    }
    template <std::ranges::sized_range R>
    void WriteNativeDataList(const std::optional<R>& records) {
        if (!records) return Write(std::int32_t{-1});
        WriteNativeDataList(*records);
    }
    void WriteNativeDataList(std::nullptr_t) { Write(std::int32_t{-1}); }

    template <std::ranges::sized_range R>
    void WriteNativeDataArray(const R& records) {
        WriteNativeDataList(records);
    }
    template <std::ranges::sized_range R>
    void WriteNativeDataArray(const std::optional<R>& records) {
        WriteNativeDataList(records);
    }
    void WriteNativeDataArray(std::nullptr_t) { Write(std::int32_t{-1}); }

private:
    void Append(const void* bytes, std::size_t size);
    template <class U>
    void AppendLittleEndian(U value) {
        for (std::size_t i = 0; i < sizeof(U); ++i) stream_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void WriteLength(std::size_t size);

    Bytes stream_;
};

}  // namespace Fernvale
