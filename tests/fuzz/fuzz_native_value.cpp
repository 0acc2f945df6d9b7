// Self-describing values of any bytes, one after another, with record types registered that
// carry values themselves. Only the codec's documented errors may come out; a value that
// reads must write and read back to the same bytes.
#include <any>
#include <cstdint>
#include <stdexcept>

#include "game/sdk/core/AnyNativeData.h"
#include "game/sdk/core/IntNativeData.h"
#include "game/sdk/core/NativeDictNativeData.h"
#include "game/sdk/core/StringDictNativeData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace Fernvale;

const bool registered = AnyNativeData::Register<NativeDictNativeData>(256) &&
                        AnyNativeData::Register<StringDictNativeData>(257) &&
                        AnyNativeData::Register<IntNativeData>(300);

Bytes Encoded(const std::any& value) {
    NativeDataWriter writer;
    AnyNativeData::Write(writer, value);
    return writer.Data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Expect(registered, "record types registered");
    const Bytes input(data, data + size);
    NativeDataReader reader(input);
    while (reader.Remaining() > 0) {
        std::any value;
        try {
            value = AnyNativeData::Read<std::any>(reader);
        } catch (const std::out_of_range&) {
            break;
        } catch (const std::runtime_error&) {
            break;
        }
        const Bytes once = Encoded(value);
        NativeDataReader again(once);
        const std::any back = AnyNativeData::Read<std::any>(again);
        fuzz::Expect(again.Remaining() == 0, "a written value reads back whole");
        fuzz::Expect(Encoded(back) == once, "a written value reads back the same");
    }
    return 0;
}
