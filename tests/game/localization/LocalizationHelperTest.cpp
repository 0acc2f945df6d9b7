/*
 * Follows localization data from YAML text to the static dictionary. Flatten turns nested YAML
 * into dotted keys with texts, ParseData adds them under a size budget, and LoadData empties the
 * dictionary and reads the files of the current language before those of Default. The first text
 * of a key wins, so that order decides which language is shown. The budget carries over from one
 * ParseData call to the next until the dictionary is emptied, which is why tests that parse in a
 * loop clear it first. Loads finish over later frames, so results are checked after running a few.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "tests/support/GameAssets.h"
#include "tests/support/WorldTest.h"

namespace Tallmoor {
namespace {

using framework::Localization;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class LocalizationHelperTest : public testing_support::WorldTest {
protected:
    // The asset root is pointed at the test's data directory, so the relative paths given to Write
    // are the ones the loaders find.
    void SetUp() override {
        WorldTest::SetUp();
        engine::AssetDatabase::SetRoot(DataDir());
    }
    void Write(const std::string& name, const std::string& text) {
        const auto path = DataDir() / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a load begins.
        std::ofstream(path) << text;
    }
    // Builds the path of one dictionary file: "German" with "_Theater" gives
    // Assets/ResourcesBundle/Localization/German/German_Theater.yml.txt.
    static std::string File(const std::string& language, const std::string& suffix = "") {
        return "Assets/ResourcesBundle/Localization/" + language + "/" + language + suffix + ".yml.txt";
    }
};

TEST_F(LocalizationHelperTest, FlattensNestedKeysAndListsInDocumentOrder) {
    struct Case {
        const char* yaml;
        Pairs expected;
    };
    // Keys are joined with dots, and list items use their index from 0. A list directly inside a
    // list is not walked but kept as one text, "[a, b]". Numbers stay text, and a key without a
    // value gives an empty text rather than no entry. The pairs are compared as a vector, so their
    // order counts as well.
    const std::vector<Case> cases = {
        {"Message:\n  NoLight: dark\n", {{"Message.NoLight", "dark"}}},
        {"A:\n  B:\n    C: deep\n  D: 2\nE: top\n", {{"A.B.C", "deep"}, {"A.D", "2"}, {"E", "top"}}},
        {"L: [x, y, z]\n", {{"L.0", "x"}, {"L.1", "y"}, {"L.2", "z"}}},
        {"L:\n  - [a, b]\n", {{"L.0", "[a, b]"}}},
        {"Empty:\n", {{"Empty", ""}}},
        {"\"\":\n  a: x\n", {{".a", "x"}}},  // an empty key is a path, not none
    };
    for (const auto& c : cases) EXPECT_EQ(LocalizationHelper::Flatten(c.yaml), c.expected) << c.yaml;
}

TEST_F(LocalizationHelperTest, WrittenBackslashNAndYamlLineBreaksBothBreakTheLine) {
    // In these literals \\n reaches the YAML as a backslash and an n, while \n is a real line end
    // that closes the entry.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"K: one\\ntwo\n", "one\ntwo"},        // plain scalar, the two characters
        {"K: 'one\\ntwo'\n", "one\ntwo"},      // single-quoted keeps them, we turn them
        {"K: \"one\\ntwo\"\n", "one\ntwo"},    // the YAML reader's own escape
        {"K: \"one\\\\ntwo\"\n", "one\ntwo"},  // an escaped backslash reads as the two characters
    };
    for (const auto& [yaml, expected] : cases) {
        // All cases use the key K, and the first text of a key wins, so without clearing, later
        // cases would read the first one's result.
        Localization::RemoveAllRawStrings();
        EXPECT_TRUE(LocalizationHelper::Instance().ParseData(yaml, {}));
        EXPECT_EQ(Localization::GetRawString("K"), expected) << yaml;
    }
}

TEST_F(LocalizationHelperTest, TheFirstTextOfAKeyWinsWithOneWarning) {
    EXPECT_TRUE(LocalizationHelper::Instance().ParseData("K: first\nOther: o\n", {}));
    // A refused duplicate does not fail the file: the call still returns true and the earlier text
    // stays.
    EXPECT_TRUE(LocalizationHelper::Instance().ParseData("K: second\n", {}));
    EXPECT_EQ(Localization::GetRawString("K"), "first");
    // The whole list is compared, so this also shows that Other and the first K were added without
    // a warning.
    EXPECT_EQ(log.Messages(engine::LogType::Warning), (std::vector<std::string>{"Localization Load failed,K,second"}));
}

TEST_F(LocalizationHelperTest, ATextThatIsNoYamlMappingAddsNothing) {
    // Some of these are broken YAML; others are valid but have a list, a single text or nothing
    // where the mapping should be. In the last one a good first document comes before a broken
    // second, and K is still not added: the text is read to its end before anything enters the
    // dictionary.
    for (const char* bad :
         {"K: [unclosed\n", "- a\n- b\n", "", "just words", "K: v\n  bad indent: x\n", "K: v\n---\nL: [broken\n"}) {
        Localization::RemoveAllRawStrings();
        EXPECT_THROW(LocalizationHelper::Instance().ParseData(bad, {}), std::runtime_error) << bad;
        EXPECT_EQ(Localization::DictionaryCount(), 0u) << bad;
    }
}

// The YAML reader once never came back from these (an empty document for ever at a stray
// flow indicator, until memory ran out).
TEST_F(LocalizationHelperTest, AStrayFlowIndicatorFailsTheFileAtOnce) {
    // The stray comma stands in the first, second or third document, since a failure in any of
    // them must reject the whole file.
    for (const char* bad : {",a", ",", "[a],", "---\n,x", "K: v\n---\n,x", "K: v\n---\nL: w\n---\n[a],\n"}) {
        Localization::RemoveAllRawStrings();
        EXPECT_THROW(LocalizationHelper::Instance().ParseData(bad, {}), std::runtime_error) << bad;
        EXPECT_EQ(Localization::DictionaryCount(), 0u) << bad;
    }
    // Further documents are read but give no entries: L from the second one is missing, and the
    // empty third does no harm.
    EXPECT_EQ(LocalizationHelper::Flatten("K: v\n---\nL: w\n---\n"), (Pairs{{"K", "v"}}));
}

TEST_F(LocalizationHelperTest, AnAliasInsideItsOwnAnchorFailsTheFile) {
    // The alias *a is met while the mapping anchored as &a is still open, so following it would
    // never end.
    EXPECT_THROW(LocalizationHelper::Instance().ParseData("a: &a {b: *a}\n", {}), std::runtime_error);
    EXPECT_EQ(Localization::DictionaryCount(), 0u);
}

// Ten keys of ten keys of ... seven levels down: a few hundred bytes for ten million entries.
std::string AliasBomb(bool sequences) {
    std::string text = sequences ? "l0: &l0 [x, x, x, x, x, x, x, x, x, x]\n"
                                 : "l0: &l0 {k0: x, k1: x, k2: x, k3: x, k4: x, k5: x, k6: x, k7: x, k8: x, k9: x}\n";
    // Levels 1 to 6 each name the level below ten times, so l1 in the list form reads "l1: &l1
    // [*l0, *l0, ...]". Fully expanded, l6 holds ten to the seventh values.
    for (int level = 1; level < 7; ++level) {
        const std::string below = "*l" + std::to_string(level - 1);
        text += "l" + std::to_string(level) + ": &l" + std::to_string(level) + (sequences ? " [" : " {");
        for (int k = 0; k < 10; ++k) {
            if (k) text += ", ";
            if (!sequences) text += "k" + std::to_string(k) + ": ";
            text += below;
        }
        text += sequences ? "]\n" : "}\n";
    }
    return text;
}

TEST_F(LocalizationHelperTest, AnAliasBombStopsAtTheLanguagesBudgetWithOneWarning) {
    // The two forms grow differently. Nested mappings multiply the number of entries, while a list
    // inside a list becomes one text, so nested lists mostly multiply the length of the texts.
    // Both have to hit the budget.
    for (const bool sequences : {false, true}) {
        SCOPED_TRACE(sequences ? "sequences" : "mappings");
        Localization::RemoveAllRawStrings();
        log.Clear();
        // Running out of budget is not an error: the call returns true and keeps the entries that
        // came first, such as those of l0.
        EXPECT_TRUE(LocalizationHelper::Instance().ParseData(AliasBomb(sequences), {}));
        EXPECT_LE(Localization::DictionaryCount(), LocalizationHelper::MaxEntries);
        EXPECT_EQ(Localization::GetRawString(sequences ? "l0.3" : "l0.k3"), "x") << "what fits is kept";
        // The language's later files add nothing more, and say nothing more.
        EXPECT_TRUE(LocalizationHelper::Instance().ParseData("Later: text\n", {}));
        EXPECT_FALSE(Localization::HasRawString("Later"));
        // An assertion that stops the test, because the next line indexes the first warning.
        ASSERT_EQ(log.Messages(engine::LogType::Warning).size(), 1u);
        EXPECT_NE(log.Messages(engine::LogType::Warning)[0].find("the rest is left out"), std::string::npos);
    }
    // The next language starts with a full budget.
    Localization::RemoveAllRawStrings();
    // Emptying the dictionary is all that happens between the refused text and this accepted one,
    // so that is what renews the budget.
    EXPECT_TRUE(LocalizationHelper::Instance().ParseData("Later: text\n", {}));
    EXPECT_EQ(Localization::GetRawString("Later"), "text");
}

TEST_F(LocalizationHelperTest, TheBudgetCountsBytesToo) {
    LocalizationHelper::Budget budget;
    budget.bytes = 10;
    // Keys and texts come to 5 + 5 = 10 characters, yet the second entry does not fit into 10, so
    // a budget needs room above the bare length. Flatten reports the overflow through the caller's
    // budget object.
    EXPECT_EQ(LocalizationHelper::Flatten("A: 1234\nB: 5678\n", budget), (Pairs{{"A", "1234"}}));
    EXPECT_TRUE(budget.exceeded);
}

TEST_F(LocalizationHelperTest, LoadDataReadsTheLanguageFilesBeforeDefault) {
    PlayerSetting::LANGUAGE->Value("German");
    Write(File("German"), "Message:\n  NoLight: Zu dunkel\n");
    Write(File("German", "_GameLevel"), "Level: [eins, zwei\n");  // broken: adds nothing, one warning
    Write(File("German", "_Theater"), "Theater:\n  Title: Bühne\n");
    Write(File("Default"), "Message:\n  NoLight: Too dark\n  Extra: only here\n");
    Localization::AddRawString("Stale", "from the last language");

    LocalizationHelper::LoadData();
    // Checked before any frame runs: the old language is gone as soon as LoadData returns, not
    // when the new files arrive.
    EXPECT_FALSE(Localization::HasRawString("Stale"));
    Frames(3);

    EXPECT_EQ(Localization::GetRawString("Message.NoLight"), "Zu dunkel");
    EXPECT_EQ(Localization::GetRawString("Message.Extra"), "only here");
    EXPECT_EQ(Localization::GetRawString("Theater.Title"), "Bühne");
    // Message.NoLight, Message.Extra and Theater.Title. Default only fills gaps, so its NoLight
    // adds no entry, and neither does the broken level file.
    EXPECT_EQ(Localization::DictionaryCount(), 3u);
    // The broken file and the Default key already read; missing files are failed reads only.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains("Localization Load failed,Message.NoLight,Too dark"));
}

TEST_F(LocalizationHelperTest, ASecondLoadBeforeTheFirstArrivesLeavesOnlyTheSecondLanguage) {
    Write(File("German"), "Message:\n  NoLight: Zu dunkel\n  OnlyGerman: ja\n");
    Write(File("French"), "Message:\n  NoLight: Trop sombre\n");
    PlayerSetting::LANGUAGE->Value("German");
    LocalizationHelper::LoadData();
    PlayerSetting::LANGUAGE->Value("French");
    // The German reads are still under way here. Emptying the dictionary again would not be
    // enough, as they could arrive afterwards and add their texts; their results have to be
    // dropped.
    LocalizationHelper::LoadData();
    Frames(3);
    EXPECT_EQ(Localization::GetRawString("Message.NoLight"), "Trop sombre");
    EXPECT_FALSE(Localization::HasRawString("Message.OnlyGerman"));
    // A late German file would have collided with the French one on Message.NoLight and warned, so
    // zero warnings shows that it was never added.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
}

TEST_F(LocalizationHelperTest, TheShippedEnglishDictionaryHasTheMessages) {
    // Replaces the test's own data directory with the game's asset roots, so this test reads real
    // files and depends on their content.
    engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
    PlayerSetting::LANGUAGE->Value("English");
    LocalizationHelper::LoadData();
    Frames(3);
    for (const char* key : {"Message.NoLight", "Message.PassAllLevel", "Message.GiftCooldown", "UIForm.Ads.Popup"}) {
        EXPECT_TRUE(Localization::HasRawString(key)) << key;
    }
    // GetString fills in the arguments, unlike GetRawString. One argument is given, so {0} is the
    // placeholder that must be gone.
    EXPECT_EQ(Localization::GetString("Message.GiftCooldown", "5m").find("{0}"), std::string::npos);
}

}  // namespace
}  // namespace Tallmoor

namespace Tallmoor {
namespace {

TEST_F(LocalizationHelperTest, ALanguageWithoutItsOwnFontGetsTheDefaultFont) {
    // Not real fonts: the loader still gives (empty) fonts, after a warning each.
    Write("Assets/ResourcesBundle/Fonts/CurrentFont.ttf", "default");
    Write("Assets/ResourcesBundle/Fonts/Japanese.ttf", "own");
    LocalizationHelper::LoadFonts();
    Frames(3);

    // Every language has an entry, with or without a font file of its own. The test stops here on
    // a wrong count, before the lookups by name.
    ASSERT_EQ(LocalizationHelper::Fonts.size(), 19u);
    engine::Font* defaultFont = LocalizationHelper::Fonts.at("English").Get();
    ASSERT_NE(defaultFont, nullptr);
    EXPECT_EQ(defaultFont->path(), "Assets/ResourcesBundle/Fonts/CurrentFont.ttf");
    // The same object, not a second copy loaded from the same path: languages without their own
    // file share one font.
    EXPECT_EQ(LocalizationHelper::Fonts.at("Polish").Get(), defaultFont);
    ASSERT_NE(LocalizationHelper::Fonts.at("Japanese").Get(), nullptr);
    EXPECT_EQ(LocalizationHelper::Fonts.at("Japanese")->path(), "Assets/ResourcesBundle/Fonts/Japanese.ttf");
}

}  // namespace
}  // namespace Tallmoor
