// The language text asset's bytes: the layouts of the writer, the reader's items, its limits
// and its errors.
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "game/sdk/core/LanguageTextAsset.h"

namespace Fernvale {
namespace {

using Table = nlohmann::ordered_map<std::string, std::optional<std::string>>;

// Four signature bytes, then the version as a 32-bit number, low byte first. The explicit length
// of 8 keeps the trailing zeros.
const std::string HEADER("QLTA\x01\x00\x00\x00", 8);

// Takes ints so that values above 127, such as 0xFF, can be listed without narrowing errors.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out.push_back(static_cast<char>(b));
    return out;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Returns the writer's complete output for a table, header included.
std::string Write(const Table& table) {
    std::ostringstream out;
    LanguageTextAsset::Writer(out, table);
    return out.str();
}

// Starts from an empty table, so the result holds just what the data supplied.
Table Read(const std::string& data) {
    Table table;
    LanguageTextAsset::Reader(engine::TextAsset(data), table);
    return table;
}

// An item is a zero flag byte, one byte of key length, two bytes of value length plus one, low
// byte first, then key and value. The added one makes room for null: 0 is null, 1 is empty, and
// "b" is stored as 2.
TEST(LanguageTextAsset, WritesEachEntryInTheTablesOrder) {
    struct Case {
        const char* what;
        Table table;
        std::string items;
    };
    const std::vector<Case> cases{
        {"a to b", {{"a", "b"}}, Bytes({0, 1, 2, 0}) + "ab"},
        {"null", {{"a", std::nullopt}}, Bytes({0, 1, 0, 0}) + "a"},
        {"empty", {{"a", ""}}, Bytes({0, 1, 1, 0}) + "a"},
        {"empty key", {{"", "x"}}, Bytes({0, 0, 2, 0}) + "x"},
        {"two-byte key", {{"\xC3\xA9", "v"}}, Bytes({0, 2, 2, 0}) + "\xC3\xA9v"},
        {"order kept", {{"z", ""}, {"a", ""}}, Bytes({0, 1, 1, 0}) + "z" + Bytes({0, 1, 1, 0}) + "a"},
        {"no entries", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string written = Write(c.table);
        EXPECT_EQ(written, HEADER + c.items);
        // The ordered map is a vector of pairs, so this comparison checks the order of the entries
        // too.
        EXPECT_EQ(Read(written), c.table) << "reads back, null and empty apart";
    }
}

TEST(LanguageTextAsset, KeysAndValuesAreBoundedAndARefusedItemKeepsWhatWasWritten) {
    struct Case {
        std::optional<std::string> key;
        std::optional<std::string> value;
        const char* error;    // "" when accepted
        std::string written;  // the bytes of this item left in the output
    };
    // These are the largest sizes that fit: 255 fills the key's single length byte, and 65534 plus
    // one gives 65535, or FF FF, in the value's two.
    const std::string k255(255, 'k');
    const std::string v65534(65534, 'v');
    // The value error reports the stored length, so 65535 characters read as 65536. Key errors
    // leave no bytes behind, but a value is refused after the flag and key length are out, which
    // leaves 00 01 in the stream.
    const std::vector<Case> cases{
        {k255, "", "", Bytes({0, 255, 1, 0}) + k255},
        {std::string(256, 'k'), "", "Key length: 256, It is bigger.", ""},
        {Repeat("\xC3\xA9", 128), "", "Key length: 256, It is bigger.", ""},  // bytes, not characters
        {"v", v65534, "", Bytes({0, 1, 0xFF, 0xFF}) + "v" + v65534},
        {"v", std::string(65535, 'v'), "Value length: 65536, It is bigger.", Bytes({0, 1})},
        {std::nullopt, "x", "Key must be non-null.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::ostringstream out;
        // Earlier content shows that a refused item neither clears nor rewrites what the stream
        // already held.
        out << "before";
        if (*c.error) {
            try {
                LanguageTextAsset::WriteItem(out, c.key, c.value);
                ADD_FAILURE() << "accepted";
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), c.error);
            }
        } else {
            LanguageTextAsset::WriteItem(out, c.key, c.value);
        }
        // Compared inside EXPECT_TRUE so that a mismatch prints a byte count and not 65 KB of
        // text.
        EXPECT_TRUE(out.str() == "before" + c.written) << out.str().size() << " bytes";
    }
}

TEST(LanguageTextAsset, ReadsItemsUntilTheDataEnds) {
    struct Case {
        const char* what;
        std::string data;
        Table expected;
    };
    // In the flagged item the lengths 5 and 9 are ignored, and the next item starts right after
    // its four bytes. In the broken text, C3 is replaced but the parenthesis after it is kept,
    // because it is a valid character by itself.
    const std::vector<Case> cases{
        {"header only", HEADER, {}},
        {"version 0 reads", std::string("QLTA\0\0\0\0", 8) + Bytes({0, 1, 2, 0}) + "ab", {{"a", "b"}}},
        {"version 2 reads nothing", std::string("QLTA\x02\0\0\0", 8) + Bytes({0, 1, 2, 0}) + "ab", {}},
        {"version 2^32-1 reads nothing", std::string("QLTA\xFF\xFF\xFF\xFF", 8) + "junk", {}},
        {"a flagged item is its 4 bytes", HEADER + Bytes({1, 5, 9, 0}) + Bytes({0, 1, 2, 0}) + "ab", {{"a", "b"}}},
        {"the later of a key wins",
         HEADER + Bytes({0, 1, 2, 0}) + "k1" + Bytes({0, 1, 0, 0}) + "k",
         {{"k", std::nullopt}}},
        {"broken UTF-8 as U+FFFD",
         HEADER + Bytes({0, 2, 3, 0}) +
             "\xFF"
             "a"
             "\xC3(",
         {{"\xEF\xBF\xBD"
           "a",
           "\xEF\xBF\xBD("}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.data), c.expected);
    }
}

TEST(LanguageTextAsset, TheTableIsAddedToAndKeepsWhatCameBeforeAnError) {
    struct Case {
        const char* what;
        std::string data;
        bool badSignature;
    };
    // A header and one whole item, 14 bytes. The cases built on it fail in a later item, after a:
    // b has been read.
    const std::string good = HEADER + Bytes({0, 1, 2, 0}) + "ab";
    // The short QLTB case has a wrong signature yet counts as ended data: the version must be read
    // as well before the signature is judged. In the cut value, 0x10 asks for 15 bytes and 3 are
    // there.
    const std::vector<Case> cases{
        {"empty data", "", false},
        {"cut header", "QLTA\x01", false},
        {"wrong signature", std::string("FVFP\x01\0\0\0", 8), true},
        {"wrong signature, short", "QLTB", false},
        {"cut item header", good + Bytes({0, 1, 2}), false},
        {"cut key", good + Bytes({0, 3, 1, 0}) + "xy", false},
        {"cut value", good + Bytes({0, 1, 0x10, 0}) + "xabc", false},
        {"cut value of a flagged item's bytes", good + Bytes({1, 0, 0, 0}) + Bytes({0, 1, 3, 0}) + "z", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table table{{"kept", "yes"}};
        try {
            LanguageTextAsset::Reader(engine::TextAsset(c.data), table);
            ADD_FAILURE() << "read";
        } catch (const BadLanguageTextAsset& e) {
            EXPECT_TRUE(c.badSignature);
            EXPECT_STREQ(e.what(), "LanguageTextAsset not supported.");
        } catch (const LanguageTextAsset::EndOfStream&) {
            EXPECT_FALSE(c.badSignature);
        }
        // Data longer than the good prefix contains its full item; the other cases fail in the
        // header.
        const bool readFirst = c.data.size() > good.size();
        // The size is checked before table["a"] is used, because operator[] would insert a missing
        // key.
        EXPECT_EQ(table.size(), readFirst ? 2u : 1u);
        EXPECT_EQ(table["kept"], "yes") << "never cleared";
        if (readFirst) {
            EXPECT_EQ(table["a"], "b") << "entries before the error stay";
        }
    }
}

TEST(LanguageTextAsset, AStreamIsReadFromItsPosition) {
    // Four bytes stand before the header, so a reader that went back to the start would meet a
    // wrong signature. The stream's ownership passes to the reader, and a std::map serves as the
    // table as well as the ordered one.
    auto stream = std::make_unique<std::istringstream>("skip" + HEADER + Bytes({0, 1, 1, 0}) + "e");
    stream->seekg(4);
    std::map<std::string, std::optional<std::string>> table;
    LanguageTextAsset::Reader(std::move(stream), table);
    EXPECT_EQ(table, (std::map<std::string, std::optional<std::string>>{{"e", ""}}));
}

}  // namespace
}  // namespace Fernvale
