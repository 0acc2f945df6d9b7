/*
 * Supplies the compiled defaults of the game's tunables and the small functions that adjust three
 * of them on reading. The first use of a ProjectSetting NodeRef reaches Nodes(), which has
 * SettingHolder run the Table constructor once; later uses get the same table. While it is being
 * built the constructor asks the phone for its version code and joins the multi-line defaults into
 * single texts.
 */
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"

#include <exception>
#include <initializer_list>
#include <optional>

#include "engine/util/Mathf.h"
#include "game/Scripts/Settings/SettingNode/SettingHolder.h"
#include "game/Scripts/Util/NativeAPI.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

namespace {

// Wraps around like the phone's unchecked int arithmetic instead of overflowing.
std::int32_t Twice(const std::int32_t& v) { return static_cast<std::int32_t>(static_cast<std::int64_t>(v) * 2); }
// Integer division drops the fraction towards zero: 50 gives 25, 25 gives 12 and -5 gives -2.
std::int32_t Half(const std::int32_t& v) { return v / 2; }
// The product is a float; its double value is rounded half to even (25 -> 10, 7 -> 3, 1 -> 0).
std::int32_t TwoFifths(const std::int32_t& v) { return engine::Mathf::RoundToInt(static_cast<float>(v) * 0.4f); }

// Puts a newline between entries and none after the last, so {"10", "20"} becomes "10\n20", a
// single entry stays as it is and an empty list gives an empty text.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    // A flag rather than a test for empty text, so that an empty first entry still gets its
    // separator: {"", "a"} gives "\na".
    bool first = true;
    for (const char* line : lines) {
        if (!first) text += '\n';
        text += line;
        first = false;
    }
    return text;
}

// The version code only sets a default; a phone that cannot tell it must not stop the
// tables from being built, and 0 asks for no minimum.
std::int32_t InstalledVersionCode() {
    // An exception leaving this function would abort the Table constructor. SettingHolder would
    // then keep no table, and the next use of a setting would start the whole build again.
    try {
        return NativeAPI::GetVersionCode();
    } catch (const std::exception& e) {
        Logger::Warn(std::string("[ProjectSetting] The installed version code is unknown (") + e.what() +
                     "); using 0.");
        return 0;
    }
}

}  // namespace

// Twice, Half and TwoFifths are handed over as read hooks, so the defaults 10, 50 and 25 read as
// 20, 25 and 10. No default here may read PlayerPrefs: that table can be halfway through its own
// construction when it triggers this one. The body sets THEATER_ENABLED after the nodes exist, so
// a value assigned to the flag before the table's first use is overwritten; assign it afterwards.
ProjectSetting::Table::Table()
    : MIN_AVAILABLE_VERSION_CODE(PREFIX, "min_available_version_code", InstalledVersionCode()),
      LIGHT_VALUE_GIFT(PREFIX, "light_value_gift", 10, Twice),
      LIGHT_VALUE_GIFT_REWARD(PREFIX, "light_value_gift_reward", 30),
      LIGHT_VALUE_ADS(PREFIX, "light_value_ads", 25),
      LIGHT_ADDITIONAL_REWARDS(PREFIX, "light_additional_rewards", "30,25,25"),
      LIGHT_VALUE_SKIP(PREFIX, "light_value_skip", 50, Half),
      LIGHT_VALUE_TIPS(PREFIX, "light_value_tips", 25, TwoFifths),
      LIGHT_VALUE_ELIMINATION(PREFIX, "light_value_elimination", 10),
      AD_INTERSTITIAL_START_TIME(PREFIX, "ad_interstitial_start_time", 60),
      AD_INTERSTITIAL_OFFSET_TIME(PREFIX, "ad_interstitial_offset_time", 30),
      AD_INTERSTITIAL_FOR_REWARD_OFFSET_TIME(PREFIX, "ad_interstitial_for_reward_offset_time", 0),
      AD_INTERSTITIAL_SHOW(PREFIX, "ad_interstitial_show", true),
      AD_REWARDED_SHOW(PREFIX, "ad_rewarded_show", true),
      AD_BANNER_SHOW(PREFIX, "ad_banner_show", true),
      AD_INTERSTITIAL_AFTER_LEVEL(PREFIX, "ad_interstitial_after_level", 8),
      AD_INTERSTITIAL_INTERVAL_LEVEL(PREFIX, "ad_interstitial_interval_level", 2),
      DOWNLOAD_LINK(PREFIX, "download_link", std::nullopt),
      CUSTOMIZE_THEATER_SORT_START(PREFIX, "customize_theater_sort_start", "_1,_4"),
      CUSTOMIZE_LEVEL_SORT_START(PREFIX, "customize_level_sort_start", "A1"),
      CUSTOMIZE_LEVEL_SORT_REPLACE(PREFIX, "customize_level_sort_replace",
                                   Lines({"A6,A46", "A7,A23", "A10,A17", "A12,A26", "A14,A37", "A15,A39", "A12,A45",
                                          "A17,B16", "A10,A52", "A32,A57", "A33,A65", "A12,A90", "A19,B1", "A32,B19"})),
      LEVEL_SORT_REPLACE_ORIGINAL(PREFIX, "level_sort_replace_original",
                                  Lines({"116", "57", "119", "52", "65", "90", "101"})),
      CUSTOMIZE_LEVEL_SORT_END(PREFIX, "customize_level_sort_end", "A12"),
      CUSTOMIZE_LEVEL_VERSION(PREFIX, "customize_level_version", 4),
      SUBPKG_STATUS(PREFIX, "subpkg_status", 0),
      TRACK_LEVEL(PREFIX, "track_level", std::vector<std::int32_t>{10, 20, 40, 60, 80, 100}),
      GIFT_COOLDOWN(PREFIX, "gift_cooldown", 120),
      NOTIFICATION_ELIMINATION(PREFIX, "notification_elimination", 10),
      NOTIFICATION_STORY(PREFIX, "notification_story", 20),
      NOTIFICATION_DIFFERENCE(PREFIX, "notification_difference", 30),
      NOTIFICATION_DISABLE_BUTTON(PREFIX, "notification_disable_button", ""),
      LOCK_ELIMINATION(PREFIX, "lock_elimination", Lines({"10", "20"})),
      LOCK_ELIMINATION_FAIL_COUNT(PREFIX, "lock_elimination_fail_count", 1),
      ADDITIONAL_REWARDS_INTERVAL(PREFIX, "additional_rewards_interval", 5),
      STORY_LEVEL_PET(PREFIX, "storylevel_pet", false),
      DIFFERENCE_LEVEL(PREFIX, "differencelevel", false),
      GAME_LEVEL_A51_100(PREFIX, "gamelevel_a51_a100", false),
      GAME_LEVEL_B01_50(PREFIX, "gamelevel_b01_b50", false),
      GAME_LEVEL_B51_100(PREFIX, "gamelevel_b51_b100", false),
      GAME_LEVEL_C01_50(PREFIX, "gamelevel_c01_c50", false),
      GAME_LEVEL_C51_100(PREFIX, "gamelevel_c51_c100", false),
      GAME_LEVEL_D01_50(PREFIX, "gamelevel_d01_d50", false) {
    // A fresh world (tests) builds the table again; start the flag over with it.
    THEATER_ENABLED = true;
}

// The table lives until an engine reset deletes it. A node reference or pointer kept across a
// reset dangles, while a NodeRef looks the table up again on each use.
ProjectSetting::Table& ProjectSetting::Nodes() { return SettingHolder<Table>::Get(); }

}  // namespace Tallmoor
