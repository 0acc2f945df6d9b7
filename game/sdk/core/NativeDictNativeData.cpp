/*
 * Moves an optional text-keyed map to and from the stream, with a negative count standing for a
 * null map. Reader and Writer follow the same sequence, so a layout change in one needs the other.
 */
#include "game/sdk/core/NativeDictNativeData.h"

#include <stdexcept>
#include <string>

#include "game/sdk/core/AnyNativeData.h"
#include "game/sdk/core/NativeDataReader.h"
#include "game/sdk/core/NativeDataWriter.h"

namespace Fernvale {

namespace {
// Every entry takes at least its key's length field and its value's type id.
constexpr std::size_t MIN_ENTRY_SIZE = 8;
}  // namespace

void NativeDictNativeData::Reader(NativeDataReader& reader) {
    const std::int32_t count = reader.ReadInt();
    if (count < 0) {
        Data.reset();
        return;
    }
    // Checked before reserving, so a bad count cannot ask for huge storage: with 20 bytes left, 20
    // / 8 allows 2 entries and a count of 3 throws.
    if (static_cast<std::size_t>(count) > reader.Remaining() / MIN_ENTRY_SIZE)
        throw std::out_of_range("map of " + std::to_string(count) + " entries past the end of the data");
    Map map;
    map.Reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        NullableString key = reader.ReadString();
        if (!key) throw std::runtime_error("value map key is null");
        map.Set(std::move(*key), AnyNativeData::Read<std::any>(reader));
    }
    // Assigned only after the last entry, so a throw above leaves Data untouched.
    Data = std::move(map);
}

void NativeDictNativeData::Writer(NativeDataWriter& writer) const {
    if (!Data) return writer.Write(std::int32_t{-1});
    writer.Write(static_cast<std::int32_t>(Data->size()));
    for (const auto& [key, value] : *Data) {
        writer.WriteString(key);
        AnyNativeData::Write(writer, value);
    }
}

}  // namespace Fernvale
