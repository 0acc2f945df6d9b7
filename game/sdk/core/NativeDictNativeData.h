#pragma once
// A text-to-any-value map as a record: the entry count, then per entry the key as text and
// the value as a self-describing value (no presence byte), in the map's order.
#include <any>
#include <optional>

#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/TextMap.h"

namespace Fernvale {

class NativeDictNativeData final : public INativeData {
public:
    using Map = TextMap<std::any>;

    NativeDictNativeData() = default;
    explicit NativeDictNativeData(std::optional<Map> data) : Data(std::move(data)) {}

    // A null key or a bad value fails the read; Data then keeps its previous value.
    void Reader(NativeDataReader& reader) override;
    // A value of no known type fails with "Unknown type: ...".
    void Writer(NativeDataWriter& writer) const override;

    std::optional<Map> Data;
};

}  // namespace Fernvale
