/*
 * Lets a single float travel wherever a record is expected. Reader uses the throwing ReadFloat, so
 * with fewer than four bytes left it raises std::out_of_range and Data keeps its earlier value.
 */
#pragma once
// One float as a record. A cut body fails.
#include <cstdint>
#include <utility>

#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/NativeBytes.h"
#include "game/sdk/core/NativeDataReader.h"
#include "game/sdk/core/NativeDataWriter.h"

namespace Fernvale {

class FloatNativeData final : public INativeData {
public:
    FloatNativeData() = default;
    explicit FloatNativeData(float data) : Data(std::move(data)) {}

    void Reader(NativeDataReader& reader) override { Data = reader.ReadFloat(); }
    void Writer(NativeDataWriter& writer) const override { writer.Write(Data); }

    float Data{};
};

}  // namespace Fernvale
