#pragma once
// One flag as a record: 1 or 0; any non-zero byte reads as true. A cut body fails.
#include <cstdint>
#include <utility>

#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/NativeBytes.h"
#include "game/sdk/core/NativeDataReader.h"
#include "game/sdk/core/NativeDataWriter.h"

namespace Fernvale {

class BoolNativeData final : public INativeData {
public:
    BoolNativeData() = default;
    explicit BoolNativeData(bool data) : Data(std::move(data)) {}

    void Reader(NativeDataReader& reader) override { Data = reader.ReadBoolean(); }
    void Writer(NativeDataWriter& writer) const override { writer.Write(Data); }

    bool Data{};
};

}  // namespace Fernvale
