// A record buffer of any bytes, read two ways: a script of reads of every kind at any
// position (the input's own bytes choose the next read), and a record of every field kind
// read leniently, which must write and read back to the same bytes. Only the out-of-range
// error of the plain reads may come out.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/NativeDataReader.h"
#include "game/sdk/core/NativeDataWriter.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace Fernvale;

// A small record nested in Sample, alone and in a list, and read directly by the script. Its int
// falls back to 0 and its text may be null.
struct Leaf : INativeData {
    void Reader(NativeDataReader& reader) override {
        number = reader.ReadInt(0);
        text = reader.ReadString();
    }
    void Writer(NativeDataWriter& writer) const override {
        writer.Write(number);
        writer.WriteString(text);
    }
    std::int32_t number = 0;
    NullableString text;
};

// Reader and Writer go through the fields in the same order. A field added to one must be added to
// the other at the same place, or the second reading takes its bytes for another field.
struct Sample : INativeData {
    void Reader(NativeDataReader& reader) override {
        flag = reader.ReadBoolean(false);
        // The braced zeros give the fallback the exact width of the field, so the overload chosen
        // matches the one that writes it.
        small = reader.ReadShort(std::int16_t{0});
        wide = reader.ReadLong(std::int64_t{0});
        real = reader.ReadDouble(0.0);
        text = reader.ReadString();
        bytes = reader.ReadBytes();
        ints = reader.ReadIntArray();
        floats = reader.ReadFloatArray();
        one = reader.ReadNativeData<Leaf>();
        many = reader.ReadNativeDataList<Leaf>();
    }
    void Writer(NativeDataWriter& writer) const override {
        writer.Write(flag);
        writer.Write(small);
        writer.Write(wide);
        writer.Write(real);
        writer.WriteString(text);
        writer.WriteBytes(bytes);
        writer.WriteIntArray(ints);
        writer.WriteFloatArray(floats);
        writer.WriteNativeData(one);
        writer.WriteNativeDataList(many);
    }
    bool flag = false;
    std::int16_t small = 0;
    std::int64_t wide = 0;
    double real = 0;
    NullableString text;
    NullableBytes bytes;
    NullableIntArray ints;
    NullableFloatArray floats;
    std::shared_ptr<Leaf> one;
    // Three states must survive the round trip: no list, an empty list, and a list whose elements
    // may themselves be null pointers.
    std::optional<std::vector<std::shared_ptr<Leaf>>> many;
};

Bytes Written(const INativeDataWriter& record) {
    NativeDataWriter writer;
    record.Writer(writer);
    return writer.Data();
}

// Each round spends one byte to choose a read, then lets that read take what it wants from the
// same buffer. The loop ends because every round shortens what remains, even when the chosen read
// throws.
void Script(const Bytes& input) {
    NativeDataReader reader(input);
    while (reader.Remaining() > 0) {
        const std::size_t before = reader.Remaining();
        const std::uint8_t op = reader.ReadByte();
        try {
            // For example, a byte of 0x13 is 19, and 19 % 16 = 3 reads an int. Remainders 14 and
            // 15 share the default branch with the list read.
            switch (op % 16) {
                case 0: reader.ReadByte(); break;
                case 1: reader.ReadBoolean(); break;
                case 2: reader.ReadShort(); break;
                case 3: reader.ReadInt(); break;
                case 4: reader.ReadLong(); break;
                case 5: reader.ReadFloat(); break;
                case 6: reader.ReadDouble(); break;
                // The same int as case 3, but with a fallback value, so both the plain and the
                // lenient overload are driven.
                case 7: reader.ReadInt(-1); break;
                // A null result counts as empty. The bound catches a stored length that is
                // believed although the buffer is shorter.
                case 8: fuzz::Expect(reader.ReadBytes().value_or(Bytes()).size() <= input.size(), "bytes"); break;
                // The bound leaves three bytes of text for each input byte, the room U+FFFD takes
                // in UTF-8 when it replaces a single broken byte.
                case 9: fuzz::Expect(reader.ReadString().value_or("").size() <= 3 * input.size(), "text"); break;
                case 10:
                    fuzz::Expect(reader.ReadIntArray().value_or(std::vector<std::int32_t>()).size() <= input.size(),
                                 "ints");
                    break;
                case 11: reader.ReadFloatArray(); break;
                case 12: reader.ReadNativeData<Leaf>(); break;
                case 13:
                    fuzz::Expect(
                        reader.ReadNativeDataArray<Leaf>().value_or(std::vector<std::shared_ptr<Leaf>>()).size() <=
                            input.size(),
                        "records");
                    break;
                default: reader.ReadNativeDataList<Leaf>(); break;
            }
        } catch (const std::out_of_range&) {}
        // This runs after a caught error too: the choosing byte is already consumed by then, so
        // the remainder must have shrunk.
        fuzz::Expect(reader.Remaining() < before, "a step reads at least its own byte");
        fuzz::Expect(static_cast<std::size_t>(reader.Offset()) <= input.size(), "position past the end");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes input(data, data + size);
    Script(input);

    Sample first;
    NativeDataReader reader(input);
    first.Reader(reader);
    // The input itself is no reference, as it may be cut short or carry extra bytes. The first
    // writing is, and the second must equal it.
    const Bytes once = Written(first);
    Sample second;
    NativeDataReader again(once);
    second.Reader(again);
    fuzz::Expect(again.Remaining() == 0, "a written record reads back whole");
    fuzz::Expect(Written(second) == once, "a written record reads back the same");
    return 0;
}
