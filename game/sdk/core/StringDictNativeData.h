#pragma once
// A text-to-text map as a record: a record array of key-value pairs, in the map's order.
// A null map is a null array; an absent pair or a null key fails the read.
#include <optional>

#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/NativeBytes.h"
#include "game/sdk/core/TextMap.h"

namespace Fernvale {

class StringDictNativeData final : public INativeData {
public:
    using Map = TextMap<NullableString>;

    StringDictNativeData() = default;
    explicit StringDictNativeData(std::optional<Map> data) : Data(std::move(data)) {}

    // On failure Data keeps its previous value.
    void Reader(NativeDataReader& reader) override;
    void Writer(NativeDataWriter& writer) const override;

    std::optional<Map> Data;
};

}  // namespace Fernvale
