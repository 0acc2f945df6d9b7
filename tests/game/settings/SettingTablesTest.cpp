/*
 * Checks the setting tables as a player's phone would build them: which nodes exist, in which
 * order, what each one stores by default and what survives a relaunch or a crash. The first use of
 * a table member builds its table, which fills the shared list SettingNodeBase::NODES and writes
 * defaults into the store. The order of first touches therefore decides the registry order, and
 * each test chooses its first access with care. Values are then compared at three levels: what a
 * node reads, what the open store holds, and what a crash would leave on disk. The fixture pins
 * the clock, so time-based defaults have known values.
 */
#include <array>
#include <cstdint>
#include <regex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "engine/android/JavaNames.h"
#include "engine/util/Format.h"
#include "framework/setting/Setting.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "tests/game/settings/SettingsFixture.h"

namespace settings_test {
namespace {

using framework::Setting;
using framework::SettingType;
using Tallmoor::PlayerPrefs;
using Tallmoor::PlayerSetting;
using Tallmoor::ProjectSetting;
using Tallmoor::SettingNodeBase;
using Tallmoor::SettingNodeInt;

// Turns a node's value type into the word used in the type column of FRESH_INSTALL. A type outside
// the map falls back to the compiler's own name for it, so a mismatch still prints something and
// fails the comparison instead of passing unnoticed.
std::string TypeName(const std::type_info& type) {
    // Built once, on the first call. std::type_index is the key because std::type_info itself can
    // be neither copied nor stored in a map.
    static const std::unordered_map<std::type_index, std::string> names = {
        {typeid(bool), "bool"},
        {typeid(std::int32_t), "int"},
        {typeid(std::int64_t), "long"},
        {typeid(float), "float"},
        {typeid(std::string), "text"},
        {typeid(std::vector<std::string>), "list of text"},
        {typeid(std::vector<std::int32_t>), "list of int"},
        {typeid(std::vector<std::int64_t>), "list of long"},
        {typeid(std::vector<double>), "list of double"},
        {typeid(std::vector<Tallmoor::StoryData>), "list of StoryData"},
        {typeid(std::array<bool, 3>), "array of 3 bool"},
    };
    // The type_info converts to a type_index by itself here.
    auto it = names.find(type);
    return it != names.end() ? it->second : type.name();
}

// Walks the registry from its start and returns the first node whose full key ends with the
// suffix, or null when there is none. With several candidates the earliest registered one wins, so
// the result depends on the order in which the tables were built.
const SettingNodeBase* FirstEndingWith(const std::string& suffix) {
    for (const auto* node : SettingNodeBase::NODES) {
        // A plain text comparison that does not stop at a dot or an underscore:
        // "elimination_count" also matches "player_prefs.casual_elimination_count".
        if (node->key.size() >= suffix.size() && node->key.ends_with(suffix)) return node;
    }
    return nullptr;
}

// One row of the table below, compared with the node at the same index in the registry.
struct Expected {
    // Full key with the table's prefix. The part after the first dot must equal the node's
    // originalKey.
    std::string key;
    // A name as TypeName returns it.
    std::string type;
    // Written the way Stored() prints an entry. "<guid>", "<now>" and "<today>" are placeholders
    // that the test resolves, while "<null>" is compared as it stands, being what Stored() returns
    // for a null entry.
    std::string stored;  // the entry a fresh install writes
};

// Registry order: PlayerPrefs 1-3, ProjectSetting (built by PlayerPrefs::GIFT_COOLDOWN's
// default), PlayerPrefs 4-45, then PlayerSetting on its first use.
const std::vector<Expected> FRESH_INSTALL = {
    {"player_prefs.privacy", "bool", "True"},                                // PRIVACY
    {"player_prefs.guid", "text", "<guid>"},                                 // GUID
    {"player_prefs.gift_time", "long", "0"},                                 // GIFT_TIME
    {"project_setting.min_available_version_code", "int", "10"},             // MIN_AVAILABLE_VERSION_CODE
    {"project_setting.light_value_gift", "int", "10"},                       // LIGHT_VALUE_GIFT
    {"project_setting.light_value_gift_reward", "int", "30"},                // LIGHT_VALUE_GIFT_REWARD
    {"project_setting.light_value_ads", "int", "25"},                        // LIGHT_VALUE_ADS
    {"project_setting.light_additional_rewards", "text", "30,25,25"},        // LIGHT_ADDITIONAL_REWARDS
    {"project_setting.light_value_skip", "int", "50"},                       // LIGHT_VALUE_SKIP
    {"project_setting.light_value_tips", "int", "25"},                       // LIGHT_VALUE_TIPS
    {"project_setting.light_value_elimination", "int", "10"},                // LIGHT_VALUE_ELIMINATION
    {"project_setting.ad_interstitial_start_time", "int", "60"},             // AD_INTERSTITIAL_START_TIME
    {"project_setting.ad_interstitial_offset_time", "int", "30"},            // AD_INTERSTITIAL_OFFSET_TIME
    {"project_setting.ad_interstitial_for_reward_offset_time", "int", "0"},  // AD_INTERSTITIAL_FOR_REWARD_OFFSET_TIME
    {"project_setting.ad_interstitial_show", "bool", "True"},                // AD_INTERSTITIAL_SHOW
    {"project_setting.ad_rewarded_show", "bool", "True"},                    // AD_REWARDED_SHOW
    {"project_setting.ad_banner_show", "bool", "True"},                      // AD_BANNER_SHOW
    {"project_setting.ad_interstitial_after_level", "int", "8"},             // AD_INTERSTITIAL_AFTER_LEVEL
    {"project_setting.ad_interstitial_interval_level", "int", "2"},          // AD_INTERSTITIAL_INTERVAL_LEVEL
    {"project_setting.download_link", "text", "<null>"},                     // DOWNLOAD_LINK
    {"project_setting.customize_theater_sort_start", "text", "_1,_4"},       // CUSTOMIZE_THEATER_SORT_START
    {"project_setting.customize_level_sort_start", "text", "A1"},            // CUSTOMIZE_LEVEL_SORT_START
    {"project_setting.customize_level_sort_replace", "text",
     "A6,A46\nA7,A23\nA10,A17\nA12,A26\nA14,A37\nA15,A39\nA12,A45\nA17,B16\nA10,A52\nA32,A57\nA33,A65\nA12,A90\nA19,"
     "B1\nA32,B19"},  // CUSTOMIZE_LEVEL_SORT_REPLACE
    {"project_setting.level_sort_replace_original", "text",
     "116\n57\n119\n52\n65\n90\n101"},                                                   // LEVEL_SORT_REPLACE_ORIGINAL
    {"project_setting.customize_level_sort_end", "text", "A12"},                         // CUSTOMIZE_LEVEL_SORT_END
    {"project_setting.customize_level_version", "int", "4"},                             // CUSTOMIZE_LEVEL_VERSION
    {"project_setting.subpkg_status", "int", "0"},                                       // SUBPKG_STATUS
    {"project_setting.track_level", "list of int", "{\"value\":[10,20,40,60,80,100]}"},  // TRACK_LEVEL
    {"project_setting.gift_cooldown", "int", "120"},                                     // GIFT_COOLDOWN
    {"project_setting.notification_elimination", "int", "10"},                           // NOTIFICATION_ELIMINATION
    {"project_setting.notification_story", "int", "20"},                                 // NOTIFICATION_STORY
    {"project_setting.notification_difference", "int", "30"},                            // NOTIFICATION_DIFFERENCE
    {"project_setting.notification_disable_button", "text", ""},                         // NOTIFICATION_DISABLE_BUTTON
    {"project_setting.lock_elimination", "text", "{\"value\":\"10\\n20\"}"},             // LOCK_ELIMINATION
    {"project_setting.lock_elimination_fail_count", "int", "1"},                         // LOCK_ELIMINATION_FAIL_COUNT
    {"project_setting.additional_rewards_interval", "int", "5"},                         // ADDITIONAL_REWARDS_INTERVAL
    {"project_setting.storylevel_pet", "bool", "False"},                                 // STORY_LEVEL_PET
    {"project_setting.differencelevel", "bool", "False"},                                // DIFFERENCE_LEVEL
    {"project_setting.gamelevel_a51_a100", "bool", "False"},                             // GAME_LEVEL_A51_100
    {"project_setting.gamelevel_b01_b50", "bool", "False"},                              // GAME_LEVEL_B01_50
    {"project_setting.gamelevel_b51_b100", "bool", "False"},                             // GAME_LEVEL_B51_100
    {"project_setting.gamelevel_c01_c50", "bool", "False"},                              // GAME_LEVEL_C01_50
    {"project_setting.gamelevel_c51_c100", "bool", "False"},                             // GAME_LEVEL_C51_100
    {"project_setting.gamelevel_d01_d50", "bool", "False"},                              // GAME_LEVEL_D01_50
    {"player_prefs.gift_cooldown", "float", "120"},                                      // GIFT_COOLDOWN
    {"player_prefs.light", "int", "10"},                                                 // LIGHT
    {"player_prefs.first_open_time", "long", "<now>"},                                   // FIRST_OPEN_TIME
    {"player_prefs.first_open_time", "long", "<now>"},                                   // FIRST_OPEN_DAY
    {"player_prefs.this_day_time", "long", "<today>"},                                   // THIS_DAY_TIME
    {"player_prefs.check_click_node", "list of text", "{\"value\":[]}"},                 // NODE_CLICK_CHECK
    {"player_prefs.startup_count", "int", "0"},                                          // STARTUP_COUNT
    {"player_prefs.all_level_first_pass_count", "int", "0"},                             // ALL_LEVEL_FIRST_PASS_COUNT
    {"player_prefs.game_level_progress", "int", "0"},                                    // GAME_LEVEL_PROGRESS
    {"player_prefs.game_level_ignore_list", "list of int", "{\"value\":[20]}"},          // GAME_LEVEL_IGNORE_LIST
    {"player_prefs.game_level_skips", "list of text", "{\"value\":[]}"},                 // GAME_LEVEL_SKIPS
    {"player_prefs.game_level_tips", "list of text", "{\"value\":[]}"},                  // GAME_LEVEL_TIPS
    {"player_prefs.story_level_first_open", "bool", "False"},                            // STORY_LEVEL_FIRST_OPEN
    {"player_prefs.story_level_progress_list", "list of StoryData", "{\"value\":[]}"},   // STORY_LEVEL_PROGRESS_LIST
    {"player_prefs.story_level_progress_length", "int", "0"},                            // STORY_LEVEL_PROGRESS_LENGTH
    {"player_prefs.story_level_new_check", "list of text", "{\"value\":[]}"},            // STORY_LEVEL_NEW_CHECK
    {"player_prefs.story_level_skips", "list of text", "{\"value\":[]}"},                // STORY_LEVEL_SKIPS
    {"player_prefs.story_level_tips", "list of text", "{\"value\":[]}"},                 // STORY_LEVEL_TIPS
    {"player_prefs.theater_count", "int", "0"},                                          // THEATER_COUNT
    {"player_prefs.theater_progress", "int", "0"},                                       // THEATER_PROGRESS
    {"player_prefs.theater_tutorial_drag", "bool", "False"},                             // THEATER_TUTORIAL_DRAG
    {"player_prefs.theater_tutorial_clear", "bool", "False"},                            // THEATER_TUTORIAL_CLEAR
    {"player_prefs.difference_first_open", "int", "-1"},                                 // DIFFERENCE_FIRST_OPEN
    {"player_prefs.difference_rate", "int", "0"},                                        // DIFFERENCE_RATE
    {"player_prefs.casual_elimination_count", "int", "0"},                               // CASUAL_ELIMINATION_COUNT
    {"player_prefs.casual_elimination_progress", "int", "0"},                            // CASUAL_ELIMINATION_PROGRESS
    {"player_prefs.elimination_count", "int", "0"},                                      // ELIMINATION_COUNT
    {"player_prefs.lock_elimination_fail", "int", "0"},                                  // LOCK_ELIMINATION_FAIL
    {"player_prefs.elimination_day_count", "int", "0"},                                  // ELIMINATION_DAY_COUNT
    {"player_prefs.elimination_guide", "bool", "False"},                                 // ELIMINATION_GUIDE
    {"player_prefs.elimination_first_pass", "list of text", "{\"value\":[]}"},           // ELIMINATION_FIRST_PASS
    {"player_prefs.ad_revenue_total", "float", "0"},                                     // AD_REVENUE_TOTAL
    {"player_prefs.ad_revenue_day", "float", "0"},                                       // AD_REVENUE_DAY
    {"player_prefs.ad_revenue_48hour", "float", "0"},                                    // AD_REVENUE_48_HOUR
    {"player_prefs.ad_revenue_track", "list of double", "{\"value\":[]}"},               // AD_REVENUE_TRACK
    {"player_prefs.ad_video_count", "int", "0"},                                         // AD_VIDEO_COUNT
    {"player_prefs.ad_unlock_game_mode", "array of 3 bool", "{\"value\":[false,false,false]}"},  // AD_UNLOCK_GAME_MODE
    {"player_prefs.track_retain_list", "list of int", "{\"value\":[]}"},                         // TRACK_RETAIN_LIST
    {"player_prefs.level_evaluation", "list of int", "{\"value\":[]}"},                          // LEVEL_EVALUATION
    {"player_prefs.track_online_time_list", "list of long", "{\"value\":[]}"},  // TRACK_ONLINE_TIME_LIST
    {"player_prefs.NotificationDataSave", "text", ""},                          // NOTIFICATION_DATA
    {"player_prefs.UserEvaluation", "bool", "False"},                           // USER_EVALUATION
    {"player_setting.music", "bool", "True"},                                   // MUSIC
    {"player_setting.music_value", "float", "1"},                               // MUSIC_VALUE
    {"player_setting.sound", "bool", "True"},                                   // SOUND
    {"player_setting.sound_value", "float", "1"},                               // SOUND_VALUE
    {"player_setting.language", "text", "English"},                             // LANGUAGE
};

using SettingTablesTest = SettingsTest;

// Compares the whole registry with FRESH_INSTALL row by row, then shows that building the tables
// wrote the defaults to the open store without saving them to disk.
TEST_F(SettingTablesTest, AFreshInstallRegistersEveryNodeInOrderAndWritesItsDefault) {
    // These two touches set the order. PRIVACY builds PlayerPrefs and, on the way, ProjectSetting;
    // MUSIC then adds the five player_setting nodes at the end. Swapped, those five would come
    // first and every index would be off.
    PlayerPrefs::PRIVACY->Value();
    PlayerSetting::MUSIC->Value();
    // Has to stop the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(SettingNodeBase::NODES.size(), FRESH_INSTALL.size());
    // The clock stands still at START_UTC_MS, so a default taken from it can be compared exactly.
    // START_DAY_MS lies 10 h 30 min, or 37,800,000 ms, earlier: 1709605800000 becomes
    // 1709568000000.
    const std::string now = std::to_string(START_UTC_MS);
    const std::string today = std::to_string(START_DAY_MS);
    for (std::size_t i = 0; i < FRESH_INSTALL.size(); ++i) {
        const Expected& e = FRESH_INSTALL[i];
        const SettingNodeBase* node = SettingNodeBase::NODES[i];
        EXPECT_EQ(node->key, e.key) << "node " << i;
        // "player_prefs.guid" must give "guid": the cut is made after the first dot.
        EXPECT_EQ(node->originalKey, e.key.substr(e.key.find('.') + 1)) << e.key;
        EXPECT_EQ(TypeName(node->ValueType()), e.type) << e.key;
        // Read from the store by key and not through the node, so read hooks play no part:
        // light_value_gift shows its raw 10 here, though the node reads 20.
        const std::string stored = Stored(e.key);
        // The identifier differs from one install to the next, so only its form is checked:
        // lower-case hex digits in groups of 8, 4, 4, 4 and 12.
        if (e.stored == "<guid>") {
            EXPECT_TRUE(
                std::regex_match(stored, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
                << stored;
        } else {
            // Both first_open_time rows resolve to the same instant, as the two nodes share one
            // key and so one store entry.
            const std::string expected = e.stored == "<now>" ? now : e.stored == "<today>" ? today : e.stored;
            EXPECT_EQ(stored, expected) << e.key;
        }
    }
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
    // Has no row in FRESH_INSTALL, so it is checked on its own.
    EXPECT_TRUE(ProjectSetting::THEATER_ENABLED);
    // Called with the tables already built. The crash check below covers these calls too: they
    // must not save the store either.
    PlayerPrefs::Setup();
    PlayerSetting::Setup();
    ProjectSetting::Setup();

    // Continues from a copy of the files on disk, which drops whatever the open store held only in
    // memory.
    CrashAndRelaunch();
    // Asks the store directly. Touching a node first would build the tables and write the defaults
    // again, and the check would fail for the wrong reason.
    for (const Expected& e : FRESH_INSTALL) EXPECT_FALSE(Setting::Has(e.key)) << e.key << " was not saved";
}

// Pins which node a bare key finds when several full keys end with it. Nodes are compared by
// address, since two of them can share the same key.
TEST_F(SettingTablesTest, RemoteKeysMatchTheFirstNodeInRegistryOrder) {
    // One read of a PlayerPrefs member is enough to register both PlayerPrefs and ProjectSetting.
    PlayerPrefs::LIGHT->Value();
    // player_prefs.gift_cooldown ends the same way, but its default reads the project value, so
    // the project table is registered before it.
    EXPECT_EQ(FirstEndingWith("gift_cooldown"), &*ProjectSetting::GIFT_COOLDOWN);
    // CASUAL_ELIMINATION_COUNT stands before ELIMINATION_COUNT in the registry and its key has the
    // same ending, so it takes the match even though the other key fits more closely.
    EXPECT_EQ(FirstEndingWith("elimination_count"), &*PlayerPrefs::CASUAL_ELIMINATION_COUNT);
    // FIRST_OPEN_DAY has the identical key and is registered right after, so it cannot be reached
    // by this search.
    EXPECT_EQ(FirstEndingWith("first_open_time"), &*PlayerPrefs::FIRST_OPEN_TIME);
    EXPECT_EQ(FirstEndingWith("gamelevel_b01_b50"), &*ProjectSetting::GAME_LEVEL_B01_50);
}

// Three nodes change their value on the way out: gift doubles it, skip halves it and tips gives
// two fifths of it. The change applies to reads alone, so reading and writing back is not neutral:
// skip stored as 50 reads 25, and writing that 25 back would make it read 12.
TEST_F(SettingTablesTest, ReadHooksShowThePlayerAShareOfTheStoredValue) {
    // One write and the read expected after it, for a node chosen by pointer.
    struct Case {
        SettingNodeInt* node;
        std::int32_t stored;
        std::int32_t reads;
    };
    // The members convert to their nodes, which gives the cases plain node addresses to point at.
    SettingNodeInt& gift = ProjectSetting::LIGHT_VALUE_GIFT;
    SettingNodeInt& skip = ProjectSetting::LIGHT_VALUE_SKIP;
    SettingNodeInt& tips = ProjectSetting::LIGHT_VALUE_TIPS;
    // Fresh defaults of 10, 50 and 25 seen through the hooks.
    EXPECT_EQ(gift.Value(), 20);
    EXPECT_EQ(skip.Value(), 25);
    EXPECT_EQ(tips.Value(), 10);
    // The odd and negative values fix the rounding. Skip drops the fraction towards zero: 7 gives
    // 3.5 and reads 3, -7 reads -3. Tips rounds to the nearest whole number: 4 gives 1.6 and reads
    // 2, 1 gives 0.4 and reads 0, -7 gives -2.8 and reads -3.
    const std::vector<Case> cases = {
        {&gift, 10, 20}, {&gift, -3, -6}, {&skip, 50, 25}, {&skip, 7, 3}, {&skip, -7, -3}, {&tips, 25, 10},
        {&tips, 7, 3},   {&tips, 1, 0},   {&tips, 5, 2},   {&tips, 4, 2}, {&tips, 9, 4},   {&tips, -7, -3},
    };
    for (const auto& c : cases) {
        // With an argument Value() writes, without one it reads.
        c.node->Value(c.stored);
        EXPECT_EQ(c.node->Value(), c.reads) << c.node->key << " stored " << c.stored;
        EXPECT_EQ(Setting::GetInt(c.node->key), c.stored) << "the store keeps the raw value";
    }
    EXPECT_EQ(ProjectSetting::LIGHT_VALUE_ADS->Value(), 25) << "other nodes have no hook";
}

// A single set saves the whole store, including defaults that were merely written by building the
// tables. After that a crash can no longer make the install look new.
TEST_F(SettingTablesTest, TheFirstLaunchSetSavesTheDefaultsAndLaterLaunchesKeepTheFirstInstant) {
    // The inner read builds the tables and yields 0; the outer call then stores 1 and triggers the
    // save that the rest of the test relies on.
    PlayerPrefs::STARTUP_COUNT->Value(PlayerPrefs::STARTUP_COUNT->Value() + 1);
    EXPECT_EQ(PlayerPrefs::STARTUP_COUNT->Value(), 1);
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 10);
    EXPECT_EQ(PlayerPrefs::GAME_LEVEL_IGNORE_LIST->Value(), std::vector<std::int32_t>{20});
    EXPECT_EQ(PlayerPrefs::GIFT_COOLDOWN->Value(), 120.0f);
    EXPECT_EQ(PlayerPrefs::FIRST_OPEN_TIME->Value(), START_UTC_MS);
    EXPECT_EQ(PlayerPrefs::FIRST_OPEN_DAY->Value(), START_UTC_MS) << "one entry with FIRST_OPEN_TIME";
    EXPECT_EQ(PlayerPrefs::THIS_DAY_TIME->Value(), START_DAY_MS) << "today's midnight";
    // Nothing has set this node, so its presence on disk shows that the save was not limited to
    // the changed entry.
    EXPECT_EQ(OnDisk("project_setting.gift_cooldown"), "120") << "the launch count's set saved every default";
    // On disk a false bool is the text "0"; "False" is only how Stored() prints it.
    EXPECT_EQ(OnDisk("player_prefs.UserEvaluation"), "0");
    // Copied out before the relaunch, which tears down the nodes.
    const std::string guid = *PlayerPrefs::GUID->Value();

    // Moves the clock on by three days and a bit. A default computed again after the relaunch
    // would show the later time, so equality with the start values proves they came from disk.
    utcMs += 3LL * 24 * 3600 * 1000 + 1234;
    CrashAndRelaunch();
    EXPECT_EQ(PlayerPrefs::FIRST_OPEN_TIME->Value(), START_UTC_MS);
    EXPECT_EQ(PlayerPrefs::FIRST_OPEN_DAY->Value(), START_UTC_MS);
    // Still the first day's midnight although the date has moved on: reading this node does not
    // refresh it.
    EXPECT_EQ(PlayerPrefs::THIS_DAY_TIME->Value(), START_DAY_MS);
    EXPECT_EQ(PlayerPrefs::GUID->Value(), guid);
    EXPECT_EQ(PlayerPrefs::STARTUP_COUNT->Value(), 1);
}

// The counterpart of the test above: here nodes are only read, so nothing reaches the disk and the
// next launch counts as a fresh install.
TEST_F(SettingTablesTest, DefaultsThatWereNeverSavedAreComputedAgainAfterACrash) {
    const std::string guid = *PlayerPrefs::GUID->Value();
    // One second is enough to tell a newly computed first_open_time from the old one.
    utcMs += 1000;
    CrashAndRelaunch();
    EXPECT_NE(PlayerPrefs::GUID->Value(), guid);
    EXPECT_EQ(PlayerPrefs::FIRST_OPEN_TIME->Value(), START_UTC_MS + 1000);
}

// The player's countdown takes its default from the project value at the moment the table is
// built. After that the two are separate entries.
TEST_F(SettingTablesTest, ThePlayersGiftCountdownStartsFromTheStoredProjectValue) {
    // Written straight to the store before any table member is used; once the tables exist, the
    // default has already been taken. The whole number 300 comes back as the float 300.
    Setting::SetInt("project_setting.gift_cooldown", 300);
    EXPECT_EQ(PlayerPrefs::GIFT_COOLDOWN->Value(), 300.0f);

    // The tables must be gone before the entries are removed, so that the next access computes
    // both defaults afresh. Both entries have to go: a remaining project entry would supply 300
    // again, and a remaining player entry would be used as it is.
    Relaunch();
    Setting::RemoveSetting("player_prefs.gift_cooldown");
    Setting::RemoveSetting("project_setting.gift_cooldown");
    EXPECT_EQ(PlayerPrefs::GIFT_COOLDOWN->Value(), 120.0f);
    // The player's own entry already holds 120, so a later change to the project value does not
    // alter it.
    ProjectSetting::GIFT_COOLDOWN->SetValue(45);  // the remote value, after the tables
    EXPECT_EQ(PlayerPrefs::GIFT_COOLDOWN->Value(), 120.0f) << "reaches the player at the next daily reset";
}

// Null has to stay distinct from an empty text through store, disk and relaunch.
TEST_F(SettingTablesTest, TheNullDownloadLinkIsStoredAsANullString) {
    EXPECT_EQ(ProjectSetting::DOWNLOAD_LINK->Value(), std::nullopt);
    // Any set would do. It is here to save the store, since without it the key would not be on
    // disk at all.
    PlayerPrefs::LIGHT->Value(11);
    // OnDisk() returns "<null>" for a row whose value column is NULL and an empty optional when
    // there is no row, so this also proves that the row exists.
    EXPECT_EQ(OnDisk("project_setting.download_link"), "<null>");
    Relaunch();
    EXPECT_EQ(ProjectSetting::DOWNLOAD_LINK->Value(), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
}

// A table member can stand in for its value or for its node, depending on the type asked for.
TEST_F(SettingTablesTest, MembersReadAsTheirNodesAndValues) {
    // Converts to the value, a copy that later sets do not change.
    const std::int32_t light = PlayerPrefs::LIGHT;
    // The same member converts to the node itself, and the address check below shows it is the
    // very object that the arrow reaches.
    SettingNodeInt& node = PlayerPrefs::LIGHT;
    EXPECT_EQ(light, 10);
    EXPECT_EQ(&node, &*PlayerPrefs::LIGHT);
    EXPECT_EQ(PlayerPrefs::LIGHT.ToString(), "10");
    // Formatting goes through the read hook: 10 is stored, 20 is printed.
    EXPECT_EQ(engine::Format("{0}", ProjectSetting::LIGHT_VALUE_GIFT), "20");
    const std::vector<std::int32_t>& track = ProjectSetting::TRACK_LEVEL;
    EXPECT_EQ(track, (std::vector<std::int32_t>{10, 20, 40, 60, 80, 100}));
    // The store holds this text wrapped in JSON with an escaped line break, {"value":"10\n20"};
    // reading unwraps it to two real lines.
    EXPECT_EQ(ProjectSetting::LOCK_ELIMINATION->Value(), "10\n20");
}

// Resets the world while the store stays open, unlike Relaunch(), which closes and reopens it.
// Nodes go away with the world, values do not.
TEST_F(SettingTablesTest, AFreshWorldRebuildsTheTablesFromTheStore) {
    PlayerPrefs::LIGHT->Value(33);
    PlayerSetting::LANGUAGE->Value("Hindi");  // a choice the device default never makes
    // Without this, the check for an empty registry after the reset would prove nothing.
    ASSERT_FALSE(SettingNodeBase::NODES.empty());
    engine::Engine::ResetWorld();
    EXPECT_TRUE(SettingNodeBase::NODES.empty());
    // This access builds the tables again. The stored 33 must win over the default of 10.
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 33);
    EXPECT_EQ(PlayerSetting::LANGUAGE->Value(), "Hindi");
}

// The default for the minimum version code depends on asking the phone. When that call fails the
// node falls back to 0 instead of the 10 seen on a fresh install, and the failure is logged.
TEST_F(SettingTablesTest, APhoneThatCannotTellTheVersionCodeGivesNoMinimum) {
    // Must come before the first table access, because the default is computed while the tables
    // are being built.
    device::Phone::Edit([](device::PhoneScript& s) {
        s.failingCalls.insert(std::string(engine::android::JavaNames::PACKAGE_MANAGER) + ".getPackageInfo");
    });
    PlayerPrefs::PRIVACY->Value();
    EXPECT_EQ(ProjectSetting::MIN_AVAILABLE_VERSION_CODE->Value(), 0);
    EXPECT_TRUE(log.Contains("version code"));
    // 41 project nodes and 45 player_prefs nodes. PlayerSetting is not touched here, so its five
    // nodes are absent.
    EXPECT_EQ(SettingNodeBase::NODES.size(), 41u + 45u) << "the tables are built all the same";
}

}  // namespace
}  // namespace settings_test
