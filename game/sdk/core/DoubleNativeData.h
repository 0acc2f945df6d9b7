/*
 * Wraps a double so that it can travel as a record, the value being the whole body in both
 * directions.
 */
#pragma once
// One double as a record. A cut body fails.
#include <cstdint>
#include <utility>

#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/NativeBytes.h"
#include "game/sdk/core/NativeDataReader.h"
#include "game/sdk/core/NativeDataWriter.h"

namespace Fernvale {

class DoubleNativeData final : public INativeData {
public:
    // The codec's Register accepts only default-initializable records, and Data then starts at 0.
    DoubleNativeData() = default;
    explicit DoubleNativeData(double data) : Data(std::move(data)) {}

    void Reader(NativeDataReader& reader) override { Data = reader.ReadDouble(); }
    void Writer(NativeDataWriter& writer) const override { writer.Write(Data); }

    double Data{};
};

}  // namespace Fernvale
