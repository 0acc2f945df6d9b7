// The language table: its entries, the conversions to and from the engine's languages and
// numbers, the lookup by English name, and equality by flag.
#include <any>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SystemLanguage.h"
#include "game/sdk/core/SystemLanguageExtend.h"

namespace Fernvale {
namespace {

using engine::SystemLanguage;
using L = SystemLanguageExtend;

// Checks a language table that follows the engine's numbering below a separator flag and adds
// entries of its own above it. The tests go through the table itself, then the conversions in both
// directions, the lookup by name and the comparisons. The flag ties them together: it decides
// which engine language a value turns into, and it alone decides equality. That is why the
// engine's Hindi, number 42, and the table's Hindi are two different values with the same name.
TEST(SystemLanguageExtend, TheTableHas45EntriesNamedAsTheEngineWithUniqueFlags) {
    const auto entries = L::Entries();
    ASSERT_EQ(entries.size(), 45u);
    // A set drops duplicates, so reaching 45 flags at the end proves that no two entries share
    // one.
    std::set<std::int32_t> flags;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const L& entry = *entries[i];
        SCOPED_TRACE(entry.ToString());
        flags.insert(entry.Flag());
        ASSERT_TRUE(entry.Name.has_value());
        if (entry.Flag() < L::SysFlagSeparator) {
            EXPECT_STREQ(engine::SystemLanguageName(static_cast<SystemLanguage>(entry.Flag())), entry.Name->c_str())
                << "an engine language's name is its member name";
            // Entries 0 to 41 have their index as flag. The table skips 42, so the next engine
            // entry has to be Unknown with 43.
            EXPECT_EQ(entry.Flag(), i < 42 ? static_cast<std::int32_t>(i) : 43);
        }
        EXPECT_TRUE(entry.Code.empty() || entry.Code.size() == 2);
    }
    EXPECT_EQ(flags.size(), 45u);
    EXPECT_EQ(entries.back()->Flag(), L::ExtMalay);

    for (const L* same : {&L::Danish, &L::English, &L::Afrikaans, &L::Unknown}) {
        EXPECT_EQ(same->LocalName, same->Name);
    }
    EXPECT_EQ(L::Norwegian.Code, "nn");
    EXPECT_EQ(L::ChineseTraditional.LocalName, "繁體中文");
    EXPECT_EQ(L::Hindi.LocalName, "हिन्दी");
    EXPECT_EQ(L::Malay.Code, "ms");
    EXPECT_EQ(L::Unknown.Code, "");
}

TEST(SystemLanguageExtend, ConvertsFromTheEnginesLanguagesAndNumbers) {
    struct Case {
        std::int32_t number;
        std::int32_t flag;
        const char* name;  // nullptr: none
        const char* code;
    };
    const std::vector<Case> fromEngine{
        {0, 0, "Afrikaans", "af"}, {10, 10, "English", "en"}, {41, 41, "ChineseTraditional", "zh"},
        {42, 42, "Hindi", ""},  // the engine's own Hindi is not the table's
        {43, 43, "Unknown", ""},   {44, 44, nullptr, ""},     {-5, -5, nullptr, ""},
    };
    for (const Case& c : fromEngine) {
        SCOPED_TRACE(c.number);
        const L value = L::FromSystemLanguage(static_cast<SystemLanguage>(c.number));
        EXPECT_EQ(value.Flag(), c.flag);
        EXPECT_EQ(value.Name, c.name ? std::optional<std::string>(c.name) : std::nullopt);
        // An empty code marks the rows without a language code. For 44 and -5 both names are null,
        // which also compares equal.
        if (!*c.code) {
            EXPECT_EQ(value.LocalName, value.Name) << "a value of its own has one name";
        }
        EXPECT_EQ(value.Code, c.code);
    }
    EXPECT_EQ(L::FromSystemLanguage(SystemLanguage::ChineseTraditional).LocalName, "繁體中文");
    EXPECT_NE(L::FromSystemLanguage(SystemLanguage::Hindi), L::Hindi);

    // Plain numbers are treated more strictly than engine values: -5 becomes Unknown (43) here,
    // while FromSystemLanguage keeps -5 as a nameless value. The separator itself is kept without
    // a name, and one past ExtMalay falls back to Unknown.
    const std::vector<Case> fromNumber{
        {10, 10, "English", "en"},
        {42, 42, "Hindi", ""},
        {-5, 43, "Unknown", ""},
        {L::SysFlagSeparator, L::SysFlagSeparator, nullptr, ""},
        {L::ExtHindi, L::ExtHindi, "Hindi", "hi"},
        {L::ExtMalay, L::ExtMalay, "Malay", "ms"},
        {L::ExtMalay + 1, 43, "Unknown", ""},
        {INT32_MIN, 43, "Unknown", ""},
    };
    for (const Case& c : fromNumber) {
        SCOPED_TRACE(c.number);
        const L value = L::FromInt32(c.number);
        EXPECT_EQ(value.Flag(), c.flag);
        EXPECT_EQ(value.Name, c.name ? std::optional<std::string>(c.name) : std::nullopt);
        EXPECT_EQ(value.Code, c.code);
    }
}

TEST(SystemLanguageExtend, ConvertsToTheEnginesLanguagesAndNumbers) {
    struct Case {
        L value;
        SystemLanguage language;
    };
    // Flags above the separator have no engine counterpart and become Unknown, while the separator
    // itself passes through unchanged. A flag of -1 read as unsigned is 4294967295, far above the
    // separator, so it becomes Unknown too.
    const std::vector<Case> cases{
        {L::English, SystemLanguage::English},
        {L::Unknown, SystemLanguage::Unknown},
        {L::Hindi, SystemLanguage::Unknown},
        {L::Malay, SystemLanguage::Unknown},
        {L(-1, "Negative", std::nullopt, ""), SystemLanguage::Unknown},  // as unsigned, not below
        {L(L::SysFlagSeparator, "Separator", std::nullopt, ""), static_cast<SystemLanguage>(L::SysFlagSeparator)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.ToString());
        EXPECT_EQ(c.value.ToSystemLanguage(), c.language);
        EXPECT_EQ(static_cast<SystemLanguage>(c.value), c.language);
        // The number conversion keeps the flag even where the language conversion collapses to
        // Unknown, so Hindi and Malay stay distinguishable as numbers.
        EXPECT_EQ(static_cast<std::int32_t>(c.value), c.value.Flag());
    }
    EXPECT_EQ(L(3, "Mine", std::nullopt, "").LocalName, "Mine") << "a null local name takes the name";
}

TEST(SystemLanguageExtend, CreateFromFindsAnEntryByItsExactEnglishName) {
    const L english = L::CreateFrom("English", true);
    EXPECT_EQ(english.Flag(), 10);
    EXPECT_EQ(english.Code, "en");
    EXPECT_EQ(L::CreateFrom("Malay", true), L::Malay);
    // The second argument chooses what a miss does: false returns Unknown, true throws with the
    // requested text in the message. Case matters, so "english" is a miss.
    EXPECT_EQ(L::CreateFrom("english", false), L::Unknown);
    EXPECT_EQ(L::CreateFrom("", false), L::Unknown);
    try {
        L::CreateFrom("english", true);
        ADD_FAILURE() << "found";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown language: english");
    }
}

TEST(SystemLanguageExtend, EqualityIsByFlagAlone) {
    const L renamed(10, "Other", "Autre", "xx");
    EXPECT_EQ(renamed, L::English);
    EXPECT_EQ(L::English, 10);
    EXPECT_NE(L::English, 11);
    EXPECT_NE(L::Hindi, L::Malay);
    // The hash is the flag, which keeps equal values such as renamed and English on the same hash.
    EXPECT_EQ(renamed.GetHashCode(), 10);
    EXPECT_EQ(L::Malay.ToString(), "Malay");

    // The type held by the std::any counts as well as the value. An engine language or a table
    // value with flag 10 matches, but an int 10 does not, although comparing English with 10
    // directly succeeds above.
    EXPECT_TRUE(L::English.Equals(std::any(SystemLanguage::English)));
    EXPECT_TRUE(L::English.Equals(std::any(renamed)));
    EXPECT_FALSE(L::English.Equals(std::any(SystemLanguage::Estonian)));
    EXPECT_FALSE(L::English.Equals(std::any(10))) << "a plain number is no language";
    EXPECT_FALSE(L::English.Equals(std::any()));
}

}  // namespace
}  // namespace Fernvale
