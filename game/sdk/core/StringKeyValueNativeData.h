/*
 * Moves a pair of nullable texts through the native reader and writer; both methods visit the two
 * fields in the same order and add no framing.
 */
#pragma once
// A text pair as a record: the key, then the value.
#include <utility>

#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/NativeBytes.h"
#include "game/sdk/core/NativeDataReader.h"
#include "game/sdk/core/NativeDataWriter.h"

namespace Fernvale {

class StringKeyValueNativeData final : public INativeData {
public:
    StringKeyValueNativeData() = default;
    StringKeyValueNativeData(NullableString key, NullableString value) : Key(std::move(key)), Value(std::move(value)) {}

    void Reader(NativeDataReader& reader) override {
        // Writer puts the key first, so it must be read first; if the second read throws, Key
        // already holds the new text.
        Key = reader.ReadString();
        Value = reader.ReadString();
    }
    void Writer(NativeDataWriter& writer) const override {
        writer.WriteString(Key);
        writer.WriteString(Value);
    }

    NullableString Key;
    NullableString Value;
};

}  // namespace Fernvale
