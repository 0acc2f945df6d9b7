// The ready-made records: their bodies, maps in insertion order, null and empty maps, and
// what cut or bad bodies leave behind.
#include <any>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/sdk/core/BoolNativeData.h"
#include "game/sdk/core/DoubleNativeData.h"
#include "game/sdk/core/FloatNativeData.h"
#include "game/sdk/core/IntNativeData.h"
#include "game/sdk/core/NativeDictNativeData.h"
#include "game/sdk/core/StringDictNativeData.h"
#include "game/sdk/core/StringKeyValueNativeData.h"
#include "game/sdk/core/StringNativeData.h"

namespace {

using namespace Fernvale;

// Checks the ready-made records by comparing values with bytes in both directions. Body runs a
// record's Writer into a fresh buffer, and ReadBody fills a default record through its Reader and
// requires that no byte is left over. Tests of cut or bad bodies call Reader directly, because
// there the error and the surviving old value matter. In the layouts below, integers are
// little-endian, a length or count takes four bytes, and FF FF FF FF marks null.
Bytes Body(const INativeDataWriter& record) {
    NativeDataWriter writer;
    record.Writer(writer);
    return writer.Data();
}

template <class T>
T ReadBody(const Bytes& bytes) {
    T record;
    NativeDataReader reader(bytes);
    record.Reader(reader);
    // A non-fatal check is needed, since the ASSERT macros return without a value and can't be
    // used in a function that returns a record.
    EXPECT_EQ(reader.Remaining(), 0u);
    return record;
}

TEST(NativeValueRecords, SingleValueBodies) {
    EXPECT_EQ(Body(BoolNativeData(true)), Bytes{1});
    // The writer produces 1 for true, but the reader also takes 2 as true.
    EXPECT_TRUE(ReadBody<BoolNativeData>(Bytes{2}).Data);
    EXPECT_EQ(Body(IntNativeData(-2)), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    // Exact comparison is intended: 0.1 has no exact binary form, so a detour through another
    // width or through text could change its bits.
    EXPECT_EQ(ReadBody<FloatNativeData>(Body(FloatNativeData(0.1f))).Data, 0.1f);
    EXPECT_EQ(ReadBody<DoubleNativeData>(Body(DoubleNativeData(0.1))).Data, 0.1);
    EXPECT_EQ(Body(StringNativeData(std::nullopt)), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    // Length -1 is a null string and length 0 is an empty one; neither has bytes after it.
    EXPECT_FALSE(ReadBody<StringNativeData>(Bytes{0xFF, 0xFF, 0xFF, 0xFF}).Data.has_value());
    EXPECT_EQ(ReadBody<StringNativeData>(Bytes{0, 0, 0, 0}).Data, "");
    EXPECT_EQ(Body(StringKeyValueNativeData("a", std::nullopt)), (Bytes{1, 0, 0, 0, 'a', 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(NativeValueRecords, ACutNumberFailsAndKeepsThePreviousValue) {
    // One byte short for the integer and five short for the double.
    const Bytes three = {1, 2, 3};
    IntNativeData number(42);
    NativeDataReader reader(three);
    EXPECT_THROW(number.Reader(reader), std::out_of_range);
    // The failed read must throw before Data is assigned, so a caller that catches the error still
    // holds the old value.
    EXPECT_EQ(number.Data, 42);
    DoubleNativeData real(1.5);
    NativeDataReader again(three);
    EXPECT_THROW(real.Reader(again), std::out_of_range);
    EXPECT_EQ(real.Data, 1.5);
}

TEST(NativeValueRecords, TextMapLayoutInInsertionOrder) {
    // Count 1, a presence byte 1 for the pair, then key and value, each as a length of 1 and its
    // character: 15 bytes.
    EXPECT_EQ(Body(StringDictNativeData(StringDictNativeData::Map{{"a", "b"}})),
              (Bytes{1, 0, 0, 0, 1, 1, 0, 0, 0, 'a', 1, 0, 0, 0, 'b'}));
    // The keys are deliberately unsorted, so a container that orders them would be caught. The
    // values cover text, null and empty.
    const StringDictNativeData::Map map = {{"z", "1"}, {"a", std::nullopt}, {"m", ""}};
    const Bytes bytes = Body(StringDictNativeData(map));
    // Index 9 is the first key's character, after four bytes of count, one presence byte and four
    // bytes of key length.
    EXPECT_EQ(bytes[9], 'z');
    const auto back = ReadBody<StringDictNativeData>(bytes);
    ASSERT_TRUE(back.Data.has_value());
    EXPECT_EQ(*back.Data, map);
    EXPECT_EQ(Body(back), bytes);
}

TEST(NativeValueRecords, ValueMapLayoutAndRoundTrip) {
    // Unlike the text map, an entry here has no presence byte. After the key comes a four-byte
    // type id, 4 for a 32-bit integer, and then the value.
    EXPECT_EQ(Body(NativeDictNativeData(NativeDictNativeData::Map{{"n", std::int32_t{1}}})),
              (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 'n', 4, 0, 0, 0, 1, 0, 0, 0}));
    // std::any keeps the exact type it is given, so the text must be wrapped in std::string; a
    // bare literal would be stored as a const char pointer. The empty any is the null value.
    const NativeDictNativeData::Map map = {{"text", std::string("t")},
                                           {"none", std::any()},
                                           {"list", std::vector<std::any>{true, 2.5}},
                                           {"bytes", Bytes{1}}};
    const Bytes bytes = Body(NativeDictNativeData(map));
    const auto back = ReadBody<NativeDictNativeData>(bytes);
    ASSERT_TRUE(back.Data.has_value());
    // std::any has no equality operator, so the test compares the key order here and the rewritten
    // bytes at the end.
    std::vector<std::string> keys;
    for (const auto& [key, value] : *back.Data) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"text", "none", "list", "bytes"}));
    // The key is found and its value is empty, which differs from a missing key, for which Find
    // gives a null pointer.
    EXPECT_FALSE(back.Data->Find("none")->has_value());
    EXPECT_EQ(Body(back), bytes);
}

TEST(NativeValueRecords, BothMapsKeepNullApartFromEmpty) {
    for (const bool values : {false, true}) {
        const Bytes empty = values ? Body(NativeDictNativeData(NativeDictNativeData::Map{}))
                                   : Body(StringDictNativeData(StringDictNativeData::Map{}));
        const Bytes null = values ? Body(NativeDictNativeData()) : Body(StringDictNativeData());
        EXPECT_EQ(empty, (Bytes{0, 0, 0, 0}));
        EXPECT_EQ(null, (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
        if (values) {
            EXPECT_TRUE(ReadBody<NativeDictNativeData>(empty).Data->empty());
            EXPECT_FALSE(ReadBody<NativeDictNativeData>(null).Data.has_value());
        } else {
            EXPECT_TRUE(ReadBody<StringDictNativeData>(empty).Data->empty());
            EXPECT_FALSE(ReadBody<StringDictNativeData>(null).Data.has_value());
        }
    }
}

TEST(NativeValueRecords, ALaterDuplicateKeyReplacesTheValueInPlace) {
    // Three entries: k with the integer 1, j with type id 0 and so a null value without bytes,
    // then k again with the integer 2.
    const Bytes twice = {3, 0,   0, 0, 1, 0, 0, 0, 'k', 4, 0,   0, 0, 1, 0, 0, 0, 1, 0, 0,
                         0, 'j', 0, 0, 0, 0, 1, 0, 0,   0, 'k', 4, 0, 0, 0, 2, 0, 0, 0};
    const auto back = ReadBody<NativeDictNativeData>(twice);
    // The count says 3 but two entries remain. k keeps its first place, ahead of j, and takes the
    // later value 2.
    ASSERT_EQ(back.Data->size(), 2u);
    EXPECT_EQ(back.Data->begin()->first, "k");
    EXPECT_EQ(std::any_cast<std::int32_t>(*back.Data->Find("k")), 2);
}

TEST(NativeValueRecords, BadMapBodiesFailAndKeepThePreviousMap) {
    struct Case {
        const char* name;
        Bytes bytes;
        // True reads the row as a value map, false as a text map.
        bool values;
    };
    // In "absent pair" the presence byte is 0. "count past the end" claims 2,147,483,647 entries,
    // yet its eight zero bytes form one whole entry, an empty key with a null value. A reader
    // filling Data directly would lose the old map before it failed.
    const Case cases[] = {
        {"absent pair", {1, 0, 0, 0, 0}, false},
        {"null key in a pair", {1, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, false},
        {"null key", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, true},
        {"unknown value id", {1, 0, 0, 0, 1, 0, 0, 0, 'k', 0x63, 0, 0, 0}, true},
        {"count past the end", {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"cut count", {1, 0}, true},
    };
    for (const Case& c : cases) {
        NativeDataReader reader(c.bytes);
        if (c.values) {
            NativeDictNativeData record(NativeDictNativeData::Map{{"old", true}});
            // The error type is left open, as these rows fail for different reasons; the text
            // map's rows are held to runtime_error.
            EXPECT_ANY_THROW(record.Reader(reader)) << c.name;
            ASSERT_TRUE(record.Data.has_value()) << c.name;
            EXPECT_NE(record.Data->Find("old"), nullptr) << c.name;
        } else {
            StringDictNativeData record(StringDictNativeData::Map{{"old", "v"}});
            EXPECT_THROW(record.Reader(reader), std::runtime_error) << c.name;
            EXPECT_EQ(record.Data, (StringDictNativeData::Map{{"old", "v"}})) << c.name;
        }
    }
}

TEST(NativeValueRecords, AValueOfNoKnownTypeFailsTheWriter) {
    // Signed 32-bit integers are writable, but an any holding the unsigned type is not converted
    // to one.
    NativeDictNativeData record(NativeDictNativeData::Map{{"k", std::uint32_t{1}}});
    NativeDataWriter writer;
    try {
        record.Writer(writer);
        ADD_FAILURE() << "written";
    } catch (const std::invalid_argument& e) {
        // The text has the readable type name; the raw typeid name would be "j" under the Itanium
        // ABI.
        EXPECT_EQ(std::string(e.what()), "Unknown type: unsigned int");
    }
}

}  // namespace
