/*
 * Passes a single nullable text straight to the native reader and writer, with no framing of its
 * own.
 */
#pragma once
// One text as a record (null kept apart from empty).
#include <cstdint>
#include <utility>

#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/NativeBytes.h"
#include "game/sdk/core/NativeDataReader.h"
#include "game/sdk/core/NativeDataWriter.h"

namespace Fernvale {

class StringNativeData final : public INativeData {
public:
    StringNativeData() = default;
    explicit StringNativeData(NullableString data) : Data(std::move(data)) {}

    // Data is replaced once ReadString has returned, so a read that throws leaves the old text.
    void Reader(NativeDataReader& reader) override { Data = reader.ReadString(); }
    void Writer(NativeDataWriter& writer) const override { writer.WriteString(Data); }

    NullableString Data{};
};

}  // namespace Fernvale
