/*
 * Carries the map as an array of key/value records, building a fresh map on reading and a
 * temporary list of pairs on writing.
 */
#include "game/sdk/core/StringDictNativeData.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "game/sdk/core/NativeDataReader.h"
#include "game/sdk/core/NativeDataWriter.h"
#include "game/sdk/core/StringKeyValueNativeData.h"

namespace Fernvale {

void StringDictNativeData::Reader(NativeDataReader& reader) {
    const auto pairs = reader.ReadNativeDataArray<StringKeyValueNativeData>();
    if (!pairs) {
        Data.reset();
        return;
    }
    Map map;
    map.Reserve(pairs->size());
    for (const auto& pair : *pairs) {
        // The array layout allows absent elements, but a map entry needs a record with a key. A
        // null value is not rejected here.
        if (!pair) throw std::runtime_error("text map entry is absent");
        if (!pair->Key) throw std::runtime_error("text map key is null");
        map.Set(*pair->Key, pair->Value);
    }
    // Reached only when every pair passed, so a failed read keeps the old Data.
    Data = std::move(map);
}

void StringDictNativeData::Writer(NativeDataWriter& writer) const {
    if (!Data) return writer.WriteNativeDataArray(nullptr);
    std::vector<StringKeyValueNativeData> pairs;
    pairs.reserve(Data->size());
    for (const auto& [key, value] : *Data) pairs.emplace_back(key, value);
    writer.WriteNativeDataArray(pairs);
}

}  // namespace Fernvale
