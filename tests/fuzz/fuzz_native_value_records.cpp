// The ready-made records read from any bytes (the first byte picks the record). Only the
// documented errors may come out; a record that reads must write and read back the same.
#include <any>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "game/sdk/core/AnyNativeData.h"
#include "game/sdk/core/BoolNativeData.h"
#include "game/sdk/core/DoubleNativeData.h"
#include "game/sdk/core/FloatNativeData.h"
#include "game/sdk/core/IntNativeData.h"
#include "game/sdk/core/NativeDictNativeData.h"
#include "game/sdk/core/StringDictNativeData.h"
#include "game/sdk/core/StringKeyValueNativeData.h"
#include "game/sdk/core/StringNativeData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace Fernvale;

// Runs during static initialisation, before the first input. The result is kept so that the entry
// point can check it.
const bool registered = AnyNativeData::Register<NativeDictNativeData>(256);

// The remainder picks the type, so every byte value gives a record: 0x0D is 13, and 13 % 8 = 5
// makes a StringKeyValueNativeData. Remainder 7 falls to the default.
std::unique_ptr<INativeData> Make(std::uint8_t kind) {
    switch (kind % 8) {
        case 0: return std::make_unique<BoolNativeData>();
        case 1: return std::make_unique<IntNativeData>();
        case 2: return std::make_unique<FloatNativeData>();
        case 3: return std::make_unique<DoubleNativeData>();
        case 4: return std::make_unique<StringNativeData>();
        case 5: return std::make_unique<StringKeyValueNativeData>();
        case 6: return std::make_unique<StringDictNativeData>();
        default: return std::make_unique<NativeDictNativeData>();
    }
}

Bytes Written(const INativeData& record) {
    NativeDataWriter writer;
    record.Writer(writer);
    return writer.Data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Expect(registered, "record type registered");
    if (size == 0) return 0;
    // The selector byte is left out of the record's bytes. The empty input has to be turned away
    // before this, since both data + 1 and data[0] need one byte.
    const Bytes input(data + 1, data + size);
    auto record = Make(data[0]);
    NativeDataReader reader(input);
    try {
        record->Reader(reader);
    } catch (const std::out_of_range&) {
        return 0;
    } catch (const std::runtime_error&) {
        return 0;
    }
    // Reached only when the whole read succeeded; a record whose read threw may be half filled and
    // is not written.
    const Bytes once = Written(*record);
    // The same selector gives a fresh record of the same type. Its read stands outside the try
    // block, so an error on bytes the record wrote itself ends the run as a failure.
    auto back = Make(data[0]);
    NativeDataReader again(once);
    back->Reader(again);
    fuzz::Expect(again.Remaining() == 0, "a written record reads back whole");
    fuzz::Expect(Written(*back) == once, "a written record reads back the same");
    return 0;
}
