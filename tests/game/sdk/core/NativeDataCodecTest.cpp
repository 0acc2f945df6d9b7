// The record buffer's byte layouts both ways, null kept apart from empty, and what short,
// cut or lying buffers read as.
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/NativeDataReader.h"
#include "game/sdk/core/NativeDataWriter.h"

namespace {

using Fernvale::Bytes;
using Fernvale::INativeData;
using Fernvale::NativeDataReader;
using Fernvale::NativeDataWriter;

// A record with a plain first field (fails on short data) and a lenient second one.
struct Pair : INativeData {
    Pair() = default;
    // Takes the optional by value and moves it, so a null text can be given as std::nullopt.
    Pair(std::int32_t n, std::optional<std::string> t) : number(n), text(std::move(t)) {}
    // Fields carry no tags, so they must be read in the order Writer puts them out. If the number
    // is cut, ReadInt throws before the text is touched.
    void Reader(NativeDataReader& reader) override {
        number = reader.ReadInt();
        text = reader.ReadString();
    }
    // A change of order or width here has to be made in Reader too, or the text's length would be
    // taken from the wrong bytes.
    void Writer(NativeDataWriter& writer) const override {
        writer.Write(number);
        writer.WriteString(text);
    }
    std::int32_t number = 0;
    std::optional<std::string> text;
};

// An empty record: its whole encoding is the presence byte.
struct Empty : INativeData {
    // Consumes nothing, so in a sequence of these records the reader advances by the presence byte
    // alone.
    void Reader(NativeDataReader&) override {}
    void Writer(NativeDataWriter&) const override {}
};

// Runs the given function on a fresh writer and returns the bytes, so a layout can be checked
// without leftovers from another test.
template <class F>
Bytes Written(F write) {
    NativeDataWriter writer;
    write(writer);
    return writer.Data();
}

TEST(NativeDataCodec, PrimitivesAreLittleEndianAndReadBack) {
    // The argument's type picks the overload and with it the width, so the braces matter: a bare
    // -2 would be written as a 4-byte int.
    const Bytes bytes = Written([](NativeDataWriter& w) {
        w.Write(std::uint8_t{0xAB});
        w.Write(true);
        w.Write(false);
        w.Write(std::int16_t{-2});
        w.Write(std::int32_t{0x01020304});
        w.Write(std::int64_t{-1});
        w.Write(1.0f);
        w.Write(-2.0);
    });
    // The widths are 1, 1, 1, 2, 4, 8, 4 and 8, 29 bytes without padding. The float 1.0 is
    // 3F800000 and the double -2.0 is C0 followed by seven zero bytes, both stored in reverse.
    const Bytes expected = {0xAB, 0x01, 0x00, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0,    0,    0,    0,    0,    0,    0,    0xC0};
    EXPECT_EQ(bytes, expected);

    NativeDataReader r(bytes);
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_EQ(r.ReadShort(), -2);
    EXPECT_EQ(r.ReadInt(), 0x01020304);
    EXPECT_EQ(r.ReadLong(), -1);
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_EQ(r.ReadDouble(), -2.0);
    // Nothing left over means that each read took as many bytes as its write produced.
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(NativeDataCodec, AnyNonZeroByteReadsAsTrue) {
    const Bytes bytes = {2, 0xFF, 0};
    NativeDataReader r(bytes);
    EXPECT_TRUE(r.ReadBoolean());
    // The argument is a fallback for missing data, not an expected value, so a byte that is
    // present wins over it.
    EXPECT_TRUE(r.ReadBoolean(false));
    EXPECT_FALSE(r.ReadBoolean());
}

TEST(NativeDataCodec, ShortDataFailsPlainReadsAndFallsBackForDefaultedOnes) {
    const Bytes three = {1, 2, 3};
    NativeDataReader r(three);
    // Three bytes are too few for an int. Neither the fallback nor the throwing read moves the
    // position, so shorter reads can still use the bytes.
    EXPECT_EQ(r.ReadInt(-1), -1);
    EXPECT_EQ(r.Offset(), 0);
    EXPECT_THROW(r.ReadInt(), std::out_of_range);
    EXPECT_EQ(r.Offset(), 0);
    EXPECT_THROW(r.ReadLong(), std::out_of_range);
    EXPECT_THROW(r.ReadDouble(), std::out_of_range);
    EXPECT_EQ(r.ReadFloat(0.5f), 0.5f);
    // Bytes 1 and 2 combine low first to 0x0201, which leaves a single byte.
    EXPECT_EQ(r.ReadShort(), 0x0201);
    // One byte can't fill a short, so the fallback is returned and the 3 remains for the next
    // ReadByte.
    EXPECT_EQ(r.ReadShort(std::int16_t{7}), 7);
    EXPECT_EQ(r.ReadByte(), 3);
    EXPECT_THROW(r.ReadByte(), std::out_of_range);
    EXPECT_THROW(r.ReadBoolean(), std::out_of_range);
    EXPECT_EQ(r.ReadByte(std::uint8_t{9}), 9);

    // A reader over no buffer reports Null but otherwise acts like one at the end of its data:
    // plain reads throw, defaulted ones fall back, and optional values come back absent.
    NativeDataReader none(nullptr);
    EXPECT_TRUE(none.Null());
    EXPECT_THROW(none.ReadByte(), std::out_of_range);
    EXPECT_EQ(none.ReadLong(5), 5);
    EXPECT_FALSE(none.ReadBytes().has_value());
    EXPECT_EQ(none.ReadNativeData<Pair>(), nullptr);
}

TEST(NativeDataCodec, LengthPrefixedFieldsKeepNullApartFromEmpty) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*write)(NativeDataWriter&);
        Bytes bytes;
        bool null;
    };
    // Null is stored as length -1, FF FF FF FF, and empty as length 0; neither has a payload. The
    // casts select the overload where a bare null would not say which kind is meant.
    const Case cases[] = {
        {"empty text", [](NativeDataWriter& w) { w.WriteString(std::string()); }, {0, 0, 0, 0}, false},
        {"null text",
         [](NativeDataWriter& w) { w.WriteString(Fernvale::NullableString()); },
         {0xFF, 0xFF, 0xFF, 0xFF},
         true},
        {"null C text",
         [](NativeDataWriter& w) { w.WriteString(static_cast<const char*>(nullptr)); },
         {0xFF, 0xFF, 0xFF, 0xFF},
         true},
        {"empty bytes", [](NativeDataWriter& w) { w.WriteBytes(Bytes()); }, {0, 0, 0, 0}, false},
        {"null bytes",
         [](NativeDataWriter& w) { w.WriteBytes(Fernvale::NullableBytes()); },
         {0xFF, 0xFF, 0xFF, 0xFF},
         true},
        {"empty ints", [](NativeDataWriter& w) { w.WriteIntArray(std::vector<std::int32_t>()); }, {0, 0, 0, 0}, false},
        {"null ints",
         [](NativeDataWriter& w) { w.WriteIntArray(Fernvale::NullableIntArray()); },
         {0xFF, 0xFF, 0xFF, 0xFF},
         true},
        {"null floats",
         [](NativeDataWriter& w) { w.WriteFloatArray(Fernvale::NullableFloatArray()); },
         {0xFF, 0xFF, 0xFF, 0xFF},
         true},
    };
    for (const Case& c : cases) {
        const Bytes bytes = Written(c.write);
        EXPECT_EQ(bytes, c.bytes) << c.name;
        // A field without payload looks the same for all four kinds, so the same bytes are read as
        // each of them. Separate readers are needed because a read moves the position.
        NativeDataReader a(bytes), b(bytes), d(bytes), e(bytes);
        const auto text = a.ReadString();
        const auto raw = b.ReadBytes();
        const auto ints = d.ReadIntArray();
        const auto floats = e.ReadFloatArray();
        EXPECT_EQ(!text, c.null) << c.name;
        EXPECT_EQ(!raw, c.null) << c.name;
        EXPECT_EQ(!ints, c.null) << c.name;
        EXPECT_EQ(!floats, c.null) << c.name;
        // The optionals are dereferenced just for the non-null cases, where the checks above
        // expect a value.
        if (!c.null) {
            EXPECT_EQ(*text, "") << c.name;
            EXPECT_TRUE(raw->empty() && ints->empty() && floats->empty()) << c.name;
        }
    }
}

TEST(NativeDataCodec, TextIsItsUtf8BytesWithoutTerminator) {
    // The prefix counts bytes, not characters: one for h and two for the accented letter give 3.
    const Bytes bytes = Written([](NativeDataWriter& w) { w.WriteString("h\xC3\xA9"); });
    EXPECT_EQ(bytes, (Bytes{3, 0, 0, 0, 'h', 0xC3, 0xA9}));
    NativeDataReader r(bytes);
    EXPECT_EQ(r.ReadString(), "h\xC3\xA9");
}

TEST(NativeDataCodec, BrokenUtf8ReadsAsReplacementCharacters) {
    struct Case {
        Bytes payload;
        std::string text;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // Bytes that can't continue a sequence are replaced one by one. A0 may not follow ED, so the
    // lead and the two bytes after it give three replacements, and 90 after F4 gives four in the
    // same way.
    const Case cases[] = {
        {{'a', 0x80, 'b'}, "a" + fffd + "b"},                   // stray continuation
        {{0xC3}, fffd},                                         // cut off at the end
        {{0xC0, 0xAF}, fffd + fffd},                            // overlong form
        {{0xED, 0xA0, 0x80}, fffd + fffd + fffd},               // surrogate
        {{0xF4, 0x90, 0x80, 0x80}, fffd + fffd + fffd + fffd},  // beyond U+10FFFF
        {{0xEF, 0xBF, 0xBD}, fffd},                             // a real U+FFFD stays one
        {{0xF0, 0x9F, 0x98, 0x80}, "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        NativeDataWriter w;
        // Byte arrays share the text layout, so writing the payload as bytes puts broken UTF-8
        // behind a correct length for ReadString.
        w.WriteBytes(c.payload);
        const Bytes bytes = w.Data();
        NativeDataReader r(bytes);
        EXPECT_EQ(r.ReadString(), c.text);
    }
}

TEST(NativeDataCodec, LengthPastTheEndReadsEmptyAndDoesNotSkip) {
    // Length 10, then 4 bytes: an empty text, and the next read starts after the length.
    const Bytes bytes = {10, 0, 0, 0, 7, 0, 0, 0};
    // Runs the four length-prefixed reads on the same bytes, since they share one rule for a
    // length that lies.
    for (int kind = 0; kind < 4; ++kind) {
        NativeDataReader r(bytes);
        if (kind == 0) {
            EXPECT_EQ(r.ReadString(), "");
        } else if (kind == 1) {
            EXPECT_EQ(r.ReadBytes(), Bytes());
        } else if (kind == 2) {
            EXPECT_EQ(r.ReadIntArray(), std::vector<std::int32_t>());
        } else {
            EXPECT_EQ(r.ReadFloatArray(), std::vector<float>());
        }
        // The four length bytes are consumed, but the unbacked payload is not, so the following
        // int still reads as 7.
        EXPECT_EQ(r.Offset(), 4) << kind;
        EXPECT_EQ(r.ReadInt(), 7) << kind;
    }
}

TEST(NativeDataCodec, AnyNegativeLengthIsNullAndAMissingLengthToo) {
    // The inputs are length -2, the lowest 32-bit value, a length cut after two bytes, and no
    // bytes at all. None of them throws, unlike a plain ReadInt on the short ones.
    for (const Bytes& bytes : {Bytes{0xFE, 0xFF, 0xFF, 0xFF}, Bytes{0, 0, 0, 0x80}, Bytes{1, 0}, Bytes{}}) {
        NativeDataReader r(bytes);
        EXPECT_FALSE(r.ReadString().has_value());
    }
}

TEST(NativeDataCodec, IntArrayLayoutAndARaggedByteLength) {
    const Bytes bytes = Written([](NativeDataWriter& w) { w.WriteIntArray(std::vector<std::int32_t>{1, 2, 3}); });
    // The prefix is the byte length, 3 * 4 = 12, and not the element count.
    EXPECT_EQ(bytes, (Bytes{0x0C, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    NativeDataReader r(bytes);
    EXPECT_EQ(r.ReadIntArray(), (std::vector<std::int32_t>{1, 2, 3}));

    // Byte length 6: one element, and the position moves the whole 6 bytes.
    const Bytes ragged = {6, 0, 0, 0, 5, 0, 0, 0, 0xAA, 0xBB, 9};
    NativeDataReader q(ragged);
    // 6 / 4 gives one whole int. The position ends at 4 + 6 = 10, past the two spare bytes, so the
    // field after the array is still found.
    EXPECT_EQ(q.ReadIntArray(), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(q.Offset(), 10);
    EXPECT_EQ(q.ReadByte(), 9);

    // Float arrays are checked by round trip; 0.5 and -1 are exact in binary, so plain equality
    // holds.
    const Bytes floats = Written([](NativeDataWriter& w) { w.WriteFloatArray(std::vector<float>{0.5f, -1.0f}); });
    NativeDataReader f(floats);
    EXPECT_EQ(f.ReadFloatArray(), (std::vector<float>{0.5f, -1.0f}));
}

TEST(NativeDataCodec, NestedRecordsAndSequencesRoundTrip) {
    const auto a = std::make_shared<Pair>(1, "a");
    // Holds the three situations an element can be in: a full record, no record, and a record
    // whose own text is null.
    const std::vector<std::shared_ptr<Pair>> withNull = {a, nullptr, std::make_shared<Pair>(2, std::nullopt)};
    const Bytes bytes = Written([&](NativeDataWriter& w) {
        w.WriteNativeData(a);
        w.WriteNativeData(static_cast<const Pair*>(nullptr));
        w.WriteNativeDataArray(withNull);
        w.WriteNativeDataList(std::list<Pair>{});
        // A null list must stay distinct from the empty one written just before it.
        w.WriteNativeDataList(nullptr);
    });
    // First a presence byte of 1, the number 1, a text length of 1 and the letter; then 0 for the
    // absent record, and 3 as the array's count. Record sequences are prefixed with elements, not
    // bytes as in an int array.
    const Bytes head = {1, 1, 0, 0, 0, 1, 0, 0, 0, 'a', 0, 3, 0, 0, 0};
    // Guards the iterator range below, which would run past the end if the output were shorter
    // than the head.
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);

    NativeDataReader r(bytes);
    // The reads follow the order of the writes above, as nothing in the buffer says which kind of
    // value comes next.
    const auto first = r.ReadNativeData<Pair>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(first->text, "a");
    EXPECT_EQ(r.ReadNativeData<Pair>(), nullptr);
    const auto array = r.ReadNativeDataArray<Pair>();
    // Stops the test here on failure, since the lines below dereference the optional and index
    // into the array.
    ASSERT_TRUE(array.has_value());
    ASSERT_EQ(array->size(), 3u);
    EXPECT_EQ((*array)[1], nullptr);
    EXPECT_EQ((*array)[2]->number, 2);
    EXPECT_FALSE((*array)[2]->text.has_value());
    const auto empty = r.ReadNativeDataList<Pair>();
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(r.ReadNativeDataList<Pair>().has_value());
    EXPECT_EQ(r.Remaining(), 0u);
    // A nested record with no presence byte left is absent.
    EXPECT_EQ(r.ReadNativeData<Pair>(), nullptr);
}

TEST(NativeDataCodec, ANullElementCostsOneZeroByte) {
    const std::vector<std::shared_ptr<Empty>> records = {std::make_shared<Empty>(), nullptr};
    // The count 2 is followed by one presence byte per element, 1 for the record without fields
    // and 0 for the null. The null keeps its place in the sequence.
    EXPECT_EQ(Written([&](NativeDataWriter& w) { w.WriteNativeDataArray(records); }), (Bytes{2, 0, 0, 0, 1, 0}));
}

TEST(NativeDataCodec, HugeCountsReserveNothingAndStopWhereTheDataEnds) {
    // Count 2^31-1 over three presence bytes: three elements, not two billion.
    const Bytes bytes = {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 1};
    NativeDataReader r(bytes);
    // The records have no fields, so each presence byte yields an element and the sequence ends
    // with the bytes. Reserving by the declared count would ask for memory for over two billion
    // pointers.
    const auto records = r.ReadNativeDataArray<Empty>();
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 3u);
    EXPECT_NE((*records)[0], nullptr);
    EXPECT_EQ((*records)[1], nullptr);

    // Here the prefix is a byte length with two bytes behind it. Unlike the record count, which
    // yields what is there, an oversized length gives an empty result.
    const Bytes lengths = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2};
    NativeDataReader s(lengths);
    EXPECT_EQ(s.ReadBytes(), Bytes());
    NativeDataReader t(lengths);
    EXPECT_EQ(t.ReadIntArray(), std::vector<std::int32_t>());
}

TEST(NativeDataCodec, ACutRecordFailsOnItsPlainFieldAndKeepsWhatItRead) {
    // The presence byte says a record follows, but its int has two of four bytes, so the error
    // passes out of ReadNativeData and no half-filled record is returned.
    const Bytes bytes = {1, 5, 0};
    NativeDataReader r(bytes);
    EXPECT_THROW(r.ReadNativeData<Pair>(), std::out_of_range);

    // Starts with both fields set to show what a lenient read does: the number becomes 4, and the
    // missing text replaces "x" with null and does not leave the old value.
    Pair pair(3, "x");
    const Bytes number = {4, 0, 0, 0};
    NativeDataReader s(number);
    pair.Reader(s);
    EXPECT_EQ(pair.number, 4);
    EXPECT_FALSE(pair.text.has_value());
}

TEST(NativeDataCodec, InitStartsAFreshStream) {
    NativeDataWriter w;
    w.Write(std::int32_t{1});
    // Drops the four bytes of the int, so the next write starts at the front of the buffer and
    // Data returns a single byte.
    w.Init();
    w.Write(std::uint8_t{2});
    EXPECT_EQ(w.Data(), Bytes{2});
    // Data may still be called after Dispose and then gives an empty buffer.
    w.Dispose();
    EXPECT_TRUE(w.Data().empty());
}

}  // namespace
