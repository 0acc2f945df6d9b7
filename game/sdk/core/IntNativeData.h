/*
 * Lets a single 32-bit integer travel wherever a record is expected. Reader uses the throwing
 * ReadInt, so with fewer than four bytes left it raises std::out_of_range and Data stays
 * unchanged.
 */
#pragma once
// One int32 as a record. A cut body fails.
#include <cstdint>
#include <utility>

#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/NativeBytes.h"
#include "game/sdk/core/NativeDataReader.h"
#include "game/sdk/core/NativeDataWriter.h"

namespace Fernvale {

class IntNativeData final : public INativeData {
public:
    IntNativeData() = default;
    explicit IntNativeData(std::int32_t data) : Data(std::move(data)) {}

    void Reader(NativeDataReader& reader) override { Data = reader.ReadInt(); }
    void Writer(NativeDataWriter& writer) const override { writer.Write(Data); }

    std::int32_t Data{};
};

}  // namespace Fernvale
