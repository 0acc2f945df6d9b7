/*
 * Checks how JsonReader reads members and what it says when it refuses. A document goes through
 * JsonReader::Parse, a reader is laid over the result, and each read then returns a value or
 * throws JsonReadError. The error text is the path from the root, a colon and the problem; Refusal
 * turns it into a string that a test can compare whole. An absent optional member gives the
 * caller's fallback, while a member that is present with the wrong kind or range is refused.
 */
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"

namespace json_reader_test {

using engine::Json;
using engine::JsonReader;
using engine::JsonReadError;

// What() of the refusal, or "" when the read went through.
std::string Refusal(const std::function<void()>& read) {
    // Only JsonReadError becomes text. Another exception escapes and fails the test, so a read
    // that breaks in a different way can't pass as a refusal.
    try {
        read();
    } catch (const JsonReadError& e) {
        return e.what();
    }
    return "";
}

TEST(JsonReader, EveryRefusalNamesThePathAndTheProblem) {
    const Json doc = JsonReader::Parse(
        R"({"name": 3, "list": [{"n": 1}, {"n": "x"}], "big": 1e300, "above": 1e39, "below": -1e39, "i": 2.5, "u": 18446744073709551615,
            "flag": 1, "empty": [], "obj": {}})");
    const JsonReader root(doc);
    struct Case {
        const char* what;
        std::function<void()> read;
        const char* refusal;
    };
    // The path grows with each step: Member adds ".list", At(1) adds "[1]", giving "$.list[1].n".
    // 1e39 is finite as a double but above the largest float, about 3.4e38, so Float refuses it as
    // not a number. The value of u is 2^64 - 1, too large for int64: Integer answers with the
    // range it was given, Int32 with the kind it wanted.
    const Case cases[] = {
        {"wrong kind", [&] { root.String("name"); }, "$.name: expected a string"},
        {"missing member", [&] { root.Member("length"); }, "$: missing \"length\""},
        {"element path", [&] { root.Member("list").At(1).Member("n").Number(); }, "$.list[1].n: expected a number"},
        {"beyond a float", [&] { root.Float("big", 0); }, "$.big: expected a number"},
        {"just beyond a float", [&] { root.Float("above", 0); }, "$.above: expected a number"},
        {"just below a float", [&] { root.Float("below", 0); }, "$.below: expected a number"},
        {"not an integer", [&] { root.Integer("i", 0, 0, 10); }, "$.i: expected an integer"},
        {"above int64", [&] { root.Integer("u", 0, 0, 10); }, "$.u: expected 0 to 10"},
        {"above int32", [&] { root.Member("u").Int32(); }, "$.u: expected a 32-bit integer"},
        {"a number is no bool", [&] { root.Bool("flag", false); }, "$.flag: expected true or false"},
        {"empty array", [&] { root.Member("empty").ExpectNonEmptyArray("keys"); },
         "$.empty: expected a non-empty array of keys"},
        {"not an array", [&] { root.Member("obj").ExpectArray(); }, "$.obj: expected an array"},
        {"not an object", [&] { root.Member("list").ExpectObject(); }, "$.list: expected an object"},
        {"a root of its own", [&] { JsonReader(doc, "$.states[0].clip").Member("curves"); },
         "$.states[0].clip: missing \"curves\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.read), c.refusal) << c.what;
}

TEST(JsonReader, AbsentOptionalMembersReadTheirFallback) {
    const Json doc = JsonReader::Parse(R"({"n": 2, "s": "a", "b": true})");
    const JsonReader root(doc);
    EXPECT_EQ(root.Float("missing", 1.5f), 1.5f);
    EXPECT_EQ(root.String("missing", "x"), "x");
    EXPECT_TRUE(root.Bool("missing", true));
    EXPECT_EQ(root.Integer("missing", 7, 0, 1), 7) << "the fallback is not range-checked";
    EXPECT_EQ(root.Integer("n", 0, 0, 10), 2);
    EXPECT_EQ(root.String("s"), "a");
    EXPECT_TRUE(root.Bool("b", false));
    EXPECT_FALSE(root.Find("n")->Has("x")) << "a member of a number is simply absent";
}

TEST(JsonReader, TheLargestFloatAsWrittenReads) {
    // As a double, 3.4028235e38 lies slightly above the exact largest float, 3.40282346...e38, yet
    // it rounds to that float. A range check made on the double alone would refuse it.
    const Json doc = JsonReader::Parse(R"({"max": 3.4028235e38, "min": -3.4028235e38})");
    EXPECT_EQ(JsonReader(doc).Float("max", 0), std::numeric_limits<float>::max());
    EXPECT_EQ(JsonReader(doc).Float("min", 0), -std::numeric_limits<float>::max());
}

TEST(JsonReader, TextThatIsNotJsonIsRefusedWithoutAPath) {
    const std::string refusal = Refusal([] { JsonReader::Parse(R"({"a": )"); });
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The text after the bracket is left open.
    EXPECT_EQ(refusal.rfind("not valid JSON (", 0), 0u) << refusal;
}

// The parser and the reader walk without recursion: a deep document is refused by shape.
TEST(JsonReader, DeeplyNestedDocumentsParseAndAreRefusedByShape) {
    std::string objects;
    for (int i = 0; i < 30000; ++i) objects += R"({"a": )";
    objects += "1" + std::string(30000, '}');
    std::string arrays = std::string(30000, '[') + std::string(30000, ']');
    for (const std::string* text : {&objects, &arrays}) {
        const Json doc = JsonReader::Parse(*text);
        // Both are refused at the root: the nested objects have only the member "a", and the root
        // of the other document is an array.
        EXPECT_NE(Refusal([&] { JsonReader(doc).Member("length").Float(); }), "");
    }
}

}  // namespace json_reader_test
