/*
 * Checks how values are turned into JSON text and back, always inside an object with the single
 * member "value". Two record types, one nested in the other, supply strings, numbers, lists and
 * records, and name their members in a static Bind. Their initialisers differ from zero, so a
 * comparison tells a member that was zeroed from one that kept its default. Reading is lenient
 * about missing and unknown members but strict about syntax and types; the throwing and the
 * non-throwing reader are both covered.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/tools/Serialization.h"
#include "tests/support/WorldTest.h"

namespace serialization_test {

using Tallmoor::Serialization;
using Tallmoor::SerializationError;

// Initialisers on purpose: a member missing from the text must not take them.
struct LevelData {
    std::string path = "Levels/default";
    std::string name;
    int stars = 3;
    bool locked = true;
    float weight = 0.5f;

    // The names given here are the JSON keys, and their order is the order of the written members,
    // as the expected text in the writing test shows. A member left out here would be neither
    // written nor read.
    static void Bind(engine::RecordBuilder<LevelData>& b) {
        b.Field("path", &LevelData::path);
        b.Field("name", &LevelData::name);
        b.Field("stars", &LevelData::stars);
        b.Field("locked", &LevelData::locked);
        b.Field("weight", &LevelData::weight);
    }
    bool operator==(const LevelData&) const = default;
};

struct Chapter {
    std::string title;
    LevelData boss;
    std::vector<LevelData> levels;
    // Not empty by default, so a missing list that was left alone would show up as {7}.
    std::vector<int> order = {7};
    std::int64_t seed = 0;
    double ratio = 1.5;

    static void Bind(engine::RecordBuilder<Chapter>& b) {
        b.Field("title", &Chapter::title);
        b.Field("boss", &Chapter::boss);
        b.Field("levels", &Chapter::levels);
        b.Field("order", &Chapter::order);
        b.Field("seed", &Chapter::seed);
        b.Field("ratio", &Chapter::ratio);
    }
    bool operator==(const Chapter&) const = default;
};

// Differs from LevelData{}, which has the path "Levels/default", 3 stars, the lock set and a
// weight of 0.5.
const LevelData kZeroLevel{"", "", 0, false, 0.0f};

using SerializationTest = testing_support::WorldTest;

TEST_F(SerializationTest, WritesCompactWrappedValues) {
    EXPECT_EQ(Serialization::ToJson(std::vector<int>{}), R"({"value":[]})");
    EXPECT_EQ(Serialization::ToJson(std::vector<int>{1, 2}), R"({"value":[1,2]})");
    // The float is written in its short form; widened to double first, it would print as
    // 0.10000000149011612.
    EXPECT_EQ(Serialization::ToJson(0.1f), R"({"value":0.1})");
    EXPECT_EQ(Serialization::ToJson(true), R"({"value":true})");
    // 2 to the power of 40 does not fit in 32 bits, so this fails if the value is narrowed on the
    // way.
    EXPECT_EQ(Serialization::ToJson(std::int64_t{1} << 40), R"({"value":1099511627776})");
    EXPECT_EQ(Serialization::ToJson(std::string("关卡\"1\"")), R"({"value":"关卡\"1\""})");
    EXPECT_EQ(Serialization::ToJson(LevelData{"a/b", "n", 2, false, 0.25f}),
              R"({"value":{"path":"a/b","name":"n","stars":2,"locked":false,"weight":0.25}})");
}

TEST_F(SerializationTest, RoundTrips) {
    EXPECT_EQ(Serialization::FromJson<std::vector<int>>(Serialization::ToJson(std::vector<int>{})), std::vector<int>{});
    // Exact equality is meant: the text must carry enough digits to give back the same float, and
    // likewise the same double below.
    EXPECT_EQ(Serialization::FromJson<float>(Serialization::ToJson(0.1f)), 0.1f);
    EXPECT_EQ(Serialization::FromJson<double>(Serialization::ToJson(0.1)), 0.1);
    EXPECT_EQ(Serialization::FromJson<std::string>(Serialization::ToJson(std::string("x y"))), "x y");
    // The two levels and the boss differ in every member except the lock, which the boss shares
    // with the second level, so swapped records would be noticed. The seed is negative and needs
    // more than 32 bits.
    const Chapter chapter{
        "c1",      {"b", "boss", 1, true, 2.0f}, {{"p1", "n1", 0, false, 1.0f}, {"p2", "n2", 3, true, 0.1f}},
        {3, 1, 2}, -(std::int64_t{1} << 50),     0.25};
    EXPECT_EQ(Serialization::FromJson<Chapter>(Serialization::ToJson(chapter)), chapter);
}

TEST_F(SerializationTest, MissingMembersTakeZeroValuesAndUnknownOnesAreIgnored) {
    const auto levels =
        Serialization::FromJson<std::vector<LevelData>>(R"({"value":[{"name":"only name","extra":1}]})");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].name, "only name");
    EXPECT_EQ(levels[0].path, "") << "the path holds no text";
    // Comparing the whole record also covers stars, locked and weight, whose initialisers are 3,
    // true and 0.5.
    EXPECT_EQ(levels[0], (LevelData{"", "only name", 0, false, 0.0f}));

    // At every depth: a whole missing record, records inside a list, a missing list.
    const auto chapter = Serialization::FromJson<Chapter>(R"({"value":{"title":"t","levels":[{"stars":2},{}]}})");
    EXPECT_EQ(chapter.title, "t");
    EXPECT_EQ(chapter.boss, kZeroLevel);
    ASSERT_EQ(chapter.levels.size(), 2u);
    EXPECT_EQ(chapter.levels[0], (LevelData{"", "", 2, false, 0.0f}));
    EXPECT_EQ(chapter.levels[1], kZeroLevel);
    EXPECT_TRUE(chapter.order.empty());
    EXPECT_EQ(chapter.ratio, 0.0);

    // Even the wrapper's own member may be missing: an empty object gives a zero value of the
    // requested type. An object is still required, since "null" and "[1,2]" throw in the next
    // test.
    EXPECT_EQ(Serialization::FromJson<Chapter>("{}"), (Chapter{"", kZeroLevel, {}, {}, 0, 0.0}));
    EXPECT_EQ(Serialization::FromJson<int>(R"({"other":5})"), 0);
}

TEST_F(SerializationTest, BadTextThrows) {
    // The list holds blank or broken text, roots that are not objects, and values of the wrong
    // type at several depths. A number in quotes is not converted, so [1,"2"] fails as a list of
    // int.
    const std::vector<std::string> texts = {
        "",
        "  \n",
        "not json",
        R"({"value":[1,2])",
        "[1,2]",
        "5",
        R"("text")",
        "null",
        R"({"value":"1,2"})",
        R"({"value":[1,"2"]})",
        R"({"value":{"levels":[{"name":5}]}})",
        R"({"value":{"boss":[]}})",
    };
    for (const auto& text : texts) {
        // The target type is picked from the text: those that mention levels or boss are read as a
        // Chapter, the rest as a list of int. A new text for Chapter needs one of these words, or
        // it is read as the wrong type.
        if (text.find("levels") != std::string::npos || text.find("boss") != std::string::npos) {
            EXPECT_THROW(Serialization::FromJson<Chapter>(text), SerializationError) << text;
        } else {
            EXPECT_THROW(Serialization::FromJson<std::vector<int>>(text), SerializationError) << text;
        }
    }
}

TEST_F(SerializationTest, TryFromJsonWarnsAndKeepsTheOldValue) {
    std::vector<int> value{9};
    EXPECT_FALSE(Serialization::TryFromJson(R"({"value":"x"})", value, "GameLevelDataList.json"));
    // The failed read leaves no partial result: 9 is still there, and the one warning carries the
    // label passed as the third argument.
    EXPECT_EQ(value, std::vector<int>{9});
    ASSERT_EQ(log.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("GameLevelDataList.json"));

    EXPECT_TRUE(Serialization::TryFromJson(R"({"value":[1]})", value, "GameLevelDataList.json"));
    // Success replaces the content instead of appending to it, and logs nothing, so the count
    // stays at 1.
    EXPECT_EQ(value, std::vector<int>{1});
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

}  // namespace serialization_test
