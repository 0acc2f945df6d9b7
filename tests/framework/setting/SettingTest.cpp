/*
 * Checks that values written through Setting come back under the same key and type, both at once
 * and after the store is closed and opened again. The values live in PlayerPrefs, which the
 * fixture opens on the test's data folder and closes before the world is torn down. A Set call
 * takes effect immediately, Save writes the changes out, and Reopen makes the reads that follow
 * depend on what was saved.
 */
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/setting/Setting.h"
#include "tests/support/WorldTest.h"

namespace setting_test {

using framework::Setting;
using framework::SettingType;

class SettingTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_TRUE(engine::PlayerPrefs::Open(DataDir()));
    }
    void TearDown() override {
        // Undoes SetUp in reverse order, so the store is closed while the world still exists.
        engine::PlayerPrefs::Close();
        WorldTest::TearDown();
    }
    void Reopen() {
        engine::PlayerPrefs::Close();
        ASSERT_TRUE(engine::PlayerPrefs::Open(DataDir()));
    }
};

TEST_F(SettingTest, EveryTypeSurvivesSaveAndReopenUnderItsKeyAsGiven) {
    Setting::SetBool("player_prefs.first_open", true);
    Setting::SetInt("player_prefs.light", -12);
    Setting::SetFloat("player_setting.music_volume", 0.1f);
    // The quotes and braces must come back unchanged, however the store encodes text.
    Setting::SetString("ABTestSave", "{\"value\":[]}");
    Setting::SetString("player_setting.language", "");
    Setting::SetString("player_prefs.name", "名字 ✓");
    Setting::SetNullString("player_prefs.nickname");
    ASSERT_TRUE(Setting::Save());
    Reopen();

    EXPECT_TRUE(Setting::GetBool("player_prefs.first_open"));
    EXPECT_EQ(Setting::GetInt("player_prefs.light"), -12);
    // Compared exactly: 0.1 has no finite binary form, so a store that rounded it when writing
    // would fail here.
    EXPECT_EQ(Setting::GetFloat("player_setting.music_volume"), 0.1f);
    EXPECT_EQ(Setting::GetString("ABTestSave"), "{\"value\":[]}");
    EXPECT_EQ(Setting::GetString("player_prefs.name"), "名字 ✓");
    EXPECT_EQ(Setting::GetStringOrNull("player_setting.language"), std::optional<std::string>(""))
        << "an empty text is not a null text";
    EXPECT_TRUE(Setting::Has("player_prefs.nickname"));
    EXPECT_EQ(Setting::GetStringOrNull("player_prefs.nickname", "dflt"), std::nullopt)
        << "a stored null reads as null, not as the default";
    // This getter returns a plain string and cannot express null, so a stored null falls back to
    // the default.
    EXPECT_EQ(Setting::GetString("player_prefs.nickname", "dflt"), "dflt");
    EXPECT_FALSE(Setting::Has("light")) << "keys are not prefixed or shortened";

    struct Case {
        const char* key;
        SettingType type;
    };
    // The last two rows differ: Null is a key stored without a text, None a key that is not stored
    // at all.
    for (const Case& c :
         {Case{"player_prefs.first_open", SettingType::Bool}, Case{"player_prefs.light", SettingType::Int},
          Case{"player_setting.music_volume", SettingType::Float}, Case{"ABTestSave", SettingType::String},
          Case{"player_prefs.nickname", SettingType::Null}, Case{"player_prefs.missing", SettingType::None}}) {
        EXPECT_EQ(Setting::GetStoredType(c.key), c.type) << c.key;
    }
}

TEST_F(SettingTest, MissingKeyOrAnotherStoredTypeGivesTheDefault) {
    EXPECT_FALSE(Setting::Has("player_prefs.light"));
    EXPECT_EQ(Setting::GetInt("player_prefs.light", 5), 5);
    EXPECT_EQ(Setting::GetStringOrNull("player_prefs.light"), std::nullopt);
    EXPECT_EQ(Setting::GetStringOrNull("player_prefs.light", "d"), std::optional<std::string>("d"));

    Setting::SetFloat("player_prefs.light", 2.5f);
    // The stored 2.5 is not converted to 2; a getter of another type acts as if the key were
    // missing.
    EXPECT_EQ(Setting::GetInt("player_prefs.light", 5), 5);
    EXPECT_FALSE(Setting::GetBool("player_prefs.light", false));
    EXPECT_EQ(Setting::GetString("player_prefs.light", "d"), "d");
    EXPECT_EQ(Setting::GetStringOrNull("player_prefs.light", "d"), std::optional<std::string>("d"));
    // The mismatched reads above have not changed the stored value or its type.
    EXPECT_EQ(Setting::GetStoredType("player_prefs.light"), SettingType::Float);
    EXPECT_EQ(Setting::GetFloat("player_prefs.light"), 2.5f);
}

TEST_F(SettingTest, RemovedSettingStaysRemovedAfterSave) {
    Setting::SetInt("player_prefs.light", 3);
    // Puts the key in the store first. Without this, the check after Reopen would pass even if the
    // removal were never written.
    ASSERT_TRUE(Setting::Save());
    Setting::RemoveSetting("player_prefs.light");
    EXPECT_FALSE(Setting::Has("player_prefs.light"));
    ASSERT_TRUE(Setting::Save());
    Reopen();
    EXPECT_FALSE(Setting::Has("player_prefs.light"));
}

TEST_F(SettingTest, SaveWithoutAnOpenStoreFailsAndKeepsTheValue) {
    engine::PlayerPrefs::Close();
    // Clears the log after closing, so the one warning counted below comes from the calls that
    // follow.
    log.Clear();
    Setting::SetInt("player_prefs.light", 8);
    EXPECT_FALSE(Setting::Save());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    // The failed Save does not drop the value, which can still be read and saved later.
    EXPECT_EQ(Setting::GetInt("player_prefs.light"), 8);
    ASSERT_TRUE(engine::PlayerPrefs::Open(DataDir()));
    ASSERT_TRUE(Setting::Save()) << "the pending change is written once the store is open";
    Reopen();
    EXPECT_EQ(Setting::GetInt("player_prefs.light"), 8);
}

}  // namespace setting_test
