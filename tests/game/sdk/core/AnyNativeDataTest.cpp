// The self-describing value codec: its id table and byte layouts, arrays typed and mixed,
// registered records, and the errors of unknown, negative, cut and nested data.
#include <any>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/sdk/core/AnyNativeData.h"
#include "game/sdk/core/NativeDictNativeData.h"

namespace {

using Fernvale::AnyNativeData;
using Fernvale::Bytes;
using Fernvale::NativeDataReader;
using Fernvale::NativeDataWriter;

// The smallest useful record: one int32, so its body takes four bytes. Reader and Writer must
// handle fields in the same order, because the bytes carry no field names.
struct Point : Fernvale::INativeData {
    void Reader(NativeDataReader& reader) override { x = reader.ReadInt(); }
    void Writer(NativeDataWriter& writer) const override { writer.Write(x); }
    std::int32_t x = 0;
};
struct Unregistered : Fernvale::INativeData {
    void Reader(NativeDataReader&) override {}
    void Writer(NativeDataWriter&) const override {}
};
// A type of its own for the registration at the upper limit. Registration goes by exact type, so
// registering this one leaves its base unknown, which the unknown type checks depend on.
struct Late : Unregistered {};

// Registered once for the whole program: the codec is process-wide.
const bool pointRegistered = AnyNativeData::Register<Point>(300);
const bool dictRegistered = AnyNativeData::Register<Fernvale::NativeDictNativeData>(301);

Bytes Encoded(const std::any& value) {
    NativeDataWriter writer;
    AnyNativeData::Write(writer, value);
    return writer.Data();
}

// Also checks that the read used up the input; leftover bytes would mean that a length was
// misread. EXPECT is used because ASSERT cannot appear in a function that returns a value.
std::any Decoded(const Bytes& bytes) {
    NativeDataReader reader(bytes);
    std::any value = AnyNativeData::Read<std::any>(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
    return value;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A value starts with its id as a little-endian int32. A negative id marks an array of the type
// with the positive id: FC FF FF FF is -4, an int32 array. Id -9 is the exception, standing for a
// mixed array whose elements bring their own ids, while 9 is a block of bytes. Records follow the
// same rule: -300 is written D4 FE FF FF, and a null element is the single presence byte 0.
TEST(AnyNativeData, IdTableAndLayouts) {
    struct Case {
        const char* name;
        std::any value;
        Bytes bytes;
    };
    const Case cases[] = {
        {"null", std::any(), {0, 0, 0, 0}},
        {"byte", std::uint8_t{0x7F}, {1, 0, 0, 0, 0x7F}},
        {"bool", true, {2, 0, 0, 0, 1}},
        {"int16", std::int16_t{-1}, {3, 0, 0, 0, 0xFF, 0xFF}},
        {"int32", std::int32_t{5}, {4, 0, 0, 0, 5, 0, 0, 0}},
        {"int64", std::int64_t{1}, {5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"float", 1.0f, {6, 0, 0, 0, 0, 0, 0x80, 0x3F}},
        {"double", 1.0, {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"text", std::string("hi"), {8, 0, 0, 0, 2, 0, 0, 0, 'h', 'i'}},
        {"empty text", std::string(), {8, 0, 0, 0, 0, 0, 0, 0}},
        {"bytes", Bytes{1, 2}, {9, 0, 0, 0, 2, 0, 0, 0, 1, 2}},
        {"int32 array", std::vector<std::int32_t>{7, 8}, {0xFC, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}},
        {"mixed array", std::vector<std::any>{std::int32_t{1}, std::any(), std::string("a")},
         Concat({{0xF7, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0},
                 {4, 0, 0, 0, 1, 0, 0, 0},
                 {0, 0, 0, 0},
                 {8, 0, 0, 0, 1, 0, 0, 0, 'a'}})},
        {"record array with a null element",
         std::vector<std::shared_ptr<Point>>{nullptr},
         {0xD4, 0xFE, 0xFF, 0xFF, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Bytes bytes = Encoded(c.value);
        // std::any has no equality operator, so the round trip is compared through the bytes.
        EXPECT_EQ(bytes, c.bytes) << c.name;
        // Read back and written again: the same bytes, so the same value and type.
        EXPECT_EQ(Encoded(Decoded(bytes)), c.bytes) << c.name;
    }
}

TEST(AnyNativeData, ReadsAsTheWantedType) {
    const Bytes five = {4, 0, 0, 0, 5, 0, 0, 0};
    NativeDataReader a(five);
    EXPECT_EQ(AnyNativeData::Read<std::int32_t>(a), 5);
    // The stored type has to match exactly: an int32 is not widened to an int64. A separate reader
    // is needed because the first one has moved to the end of the data.
    NativeDataReader b(five);
    EXPECT_THROW(AnyNativeData::Read<std::int64_t>(b), std::bad_any_cast);

    const Bytes null = {0, 0, 0, 0};
    // Null becomes an empty value for types that have one, such as nullable text or a record
    // pointer. An int32 has none, so the read throws.
    NativeDataReader c(null), d(null), e(null);
    EXPECT_FALSE(AnyNativeData::Read<Fernvale::NullableString>(c).has_value());
    EXPECT_EQ(AnyNativeData::Read<std::shared_ptr<Point>>(d), nullptr);
    EXPECT_THROW(AnyNativeData::Read<std::int32_t>(e), std::bad_any_cast);

    // Null text can also be spelled as the text id with length -1; it reads the same as id 0.
    const Bytes text = {8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    NativeDataReader f(text);
    EXPECT_FALSE(AnyNativeData::Read<Fernvale::NullableString>(f).has_value());

    // -4 with the count -1: a null int32 array.
    const Bytes nullArray = {0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(Decoded(nullArray).has_value());
}

TEST(AnyNativeData, TextArraysKeepNullElementsAndTheOtherSpellingsOfText) {
    // A typed array writes its id once, so an element is just a length and its bytes. The null
    // element is the length -1, which keeps it apart from an empty text with length 0.
    const std::vector<Fernvale::NullableString> texts = {"a", std::nullopt};
    const Bytes bytes = Encoded(texts);
    EXPECT_EQ(bytes, (Bytes{0xF8, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 1, 0, 0, 0, 'a', 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(std::any_cast<std::vector<Fernvale::NullableString>>(Decoded(bytes)), texts);
    EXPECT_EQ(Encoded(std::vector<std::string>{"a", ""}), Encoded(std::vector<Fernvale::NullableString>{"a", ""}));
    EXPECT_EQ(Encoded(Fernvale::NullableString("hi")), Encoded(std::string("hi")));
    // On its own, null text is written as the plain null id, without a length.
    EXPECT_EQ(Encoded(Fernvale::NullableString()), Encoded(std::any()));
    // Inside std::any the literal decays to a const char pointer, a separate type that the codec
    // has to recognise as text.
    EXPECT_EQ(Encoded("hi"), Encoded(std::string("hi")));
    EXPECT_EQ(Encoded(Fernvale::NullableBytes()), Encoded(std::any()));
}

TEST(AnyNativeData, RegisteredRecordsTravelAsIdPresenceByteAndFields) {
    ASSERT_TRUE(pointRegistered);
    ASSERT_TRUE(dictRegistered);
    auto point = std::make_shared<Point>();
    point->x = 3;
    // 2C 01 00 00 is the id 300, the next 1 says that the record is present, and 03 00 00 00 is x.
    const Bytes bytes = Encoded(point);
    EXPECT_EQ(bytes, (Bytes{0x2C, 1, 0, 0, 1, 3, 0, 0, 0}));
    EXPECT_EQ(std::any_cast<std::shared_ptr<Point>>(Decoded(bytes))->x, 3);

    // Two kinds of refusal: a type or an id that is already taken returns false, while an id
    // outside the range throws. The upper limit itself is excluded, so the largest usable id is
    // one below it, as the last check shows.
    EXPECT_FALSE(AnyNativeData::Register<Point>(302));
    EXPECT_FALSE(AnyNativeData::Register<Unregistered>(300));
    for (const std::int32_t id : {255, 0, -300, std::numeric_limits<std::int32_t>::max()}) {
        try {
            AnyNativeData::Register<Unregistered>(id);
            ADD_FAILURE() << "registered " << id;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Id range [256, 2147483647)");
        }
    }
    EXPECT_TRUE(AnyNativeData::Register<Late>(std::numeric_limits<std::int32_t>::max() - 1));
}

TEST(AnyNativeData, UnknownTypesAndIds) {
    const auto unknownType = [](const std::any& value) -> std::string {
        NativeDataWriter writer;
        // Stands for data written earlier by an enclosing structure; it must still be there after
        // the failure.
        writer.Write(std::uint8_t{0xAA});
        try {
            AnyNativeData::Write(writer, value);
        } catch (const std::invalid_argument& e) {
            // What the enclosing structure wrote stays.
            EXPECT_EQ(writer.Data().front(), 0xAA);
            return e.what();
        }
        return "no error";
    };
    // rfind with position 0 tests whether the text starts with the prefix.
    EXPECT_EQ(unknownType(std::list<std::int32_t>{1}).rfind("Unknown type: std::", 0), 0u);
    EXPECT_NE(unknownType(std::list<std::int32_t>{1}).find("list"), std::string::npos);
    // There is no array form for byte blocks, since -9 is taken by the mixed array. An unsigned
    // 32-bit integer is likewise not in the table, although the signed one is.
    EXPECT_NE(unknownType(std::vector<Bytes>{}).find("Unknown type: "), std::string::npos);
    EXPECT_NE(unknownType(std::make_shared<Unregistered>()).find("Unknown type: "), std::string::npos);
    EXPECT_NE(unknownType(std::uint32_t{1}).find("Unknown type: "), std::string::npos);

    struct Case {
        Bytes bytes;
        std::string error;
        std::int32_t offsetAfter;
    };
    // The offset shows how far the reader got: 4 when the id was rejected, 8 when the count had
    // been read as well. A count of -1 is an error for a mixed array, whereas for an int32 array
    // it means null, so that case uses -2. The lowest int32 is included because it cannot be
    // negated within its type.
    const Case cases[] = {
        {{10, 0, 0, 0, 1}, "Unknown type id: 10", 4},
        {{0xF6, 0xFF, 0xFF, 0xFF}, "Unknown type id: -10", 4},
        {{0, 0, 0, 0x80}, "Unknown type id: -2147483648", 4},
        {{0xF7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "negative element count -1", 8},
        {{0xFC, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}, "negative element count -2", 8},
    };
    for (const Case& c : cases) {
        NativeDataReader reader(c.bytes);
        try {
            AnyNativeData::Read<std::any>(reader);
            ADD_FAILURE() << c.error;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
            EXPECT_EQ(reader.Offset(), c.offsetAfter) << c.error;
        }
    }
}

TEST(AnyNativeData, ShortDataAndHugeCountsFailWithoutReserving) {
    // A count is checked against the bytes that are left before memory is set aside; FF FF FF 7F
    // would ask for 2147483647 elements. In the last case each text needs at least its four-byte
    // length, so three need 12 bytes and there are 4. These errors are std::out_of_range, which is
    // not a std::runtime_error, so they stay distinct from a bad id or a negative count.
    const Bytes cases[] = {
        {4, 0, 0},                                         // cut id
        {4, 0, 0, 0, 1},                                   // cut int32 body
        {0xF7, 0xFF, 0xFF, 0xFF, 1, 0},                    // cut mixed count
        {0xF7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  // mixed count past the end
        {0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  // int64 array count past the end
        {0xD4, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  // record array count past the end
        {0xF8, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0, 0, 0, 0},  // text array: 3 texts need 12 bytes
    };
    for (const Bytes& bytes : cases) {
        NativeDataReader reader(bytes);
        EXPECT_THROW(AnyNativeData::Read<std::any>(reader), std::out_of_range) << bytes.size();
    }
    // Text and bytes fall back as the record reads do.
    EXPECT_EQ(std::any_cast<std::string>(Decoded(Bytes{8, 0, 0, 0, 9, 0, 0, 0})), "");
    EXPECT_FALSE(Decoded(Bytes{9, 0, 0, 0}).has_value());
}

TEST(AnyNativeData, DeepNestingIsOneErrorNotACrash) {
    // 100,000 mixed arrays, one inside the other.
    Bytes deep;
    // Each level adds eight bytes, a mixed array with one element, which is the next array.
    // Without a depth limit, recursion this deep could exhaust the stack.
    for (int i = 0; i < 100000; ++i) deep.insert(deep.end(), {0xF7, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0});
    deep.insert(deep.end(), {0, 0, 0, 0});
    NativeDataReader reader(deep);
    EXPECT_THROW(AnyNativeData::Read<std::any>(reader), std::runtime_error);

    // Through a registered record that carries values, too.
    Bytes viaRecords;
    for (int i = 0; i < 100000; ++i)
        viaRecords.insert(viaRecords.end(), {0x2D, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 'k'});
    NativeDataReader other(viaRecords);
    EXPECT_THROW(AnyNativeData::Read<std::any>(other), std::runtime_error);

    // Within the limit it reads, and the depth is given back after an error.
    Bytes fine;
    // One array fewer than the limit, plus the null inside the innermost, makes MAX_DEPTH values
    // within each other. If the two failed reads above had left the depth counter raised, this
    // read would fail too.
    for (int i = 0; i < AnyNativeData::MAX_DEPTH - 1; ++i)
        fine.insert(fine.end(), {0xF7, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0});
    fine.insert(fine.end(), {0, 0, 0, 0});
    EXPECT_EQ(Encoded(Decoded(fine)), fine);
}

}  // namespace
