/*
 * Builds the table of player setting nodes, each from the shared prefix, a key and a starting
 * value whose type fits the node: number, flag, text, list or array. The starting values are
 * worked out while the table is being built, so the new guid and the clock readings belong to that
 * moment. GIFT_COOLDOWN takes its value from ProjectSetting, which must therefore be usable by
 * then. Nodes() is the way to the finished table, through SettingHolder.
 */
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"

#include "engine/util/DateTime.h"
#include "engine/util/Guid.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/Settings/SettingNode/SettingHolder.h"
#include "game/tools/TimeUtil.h"

namespace Tallmoor {

namespace {

// FIRST_OPEN_TIME starts from this. The clock is read at the call, during the table's
// construction, and not when the node is later used.
std::int64_t Now() { return TimeUtil::ToUnixTime(engine::DateTime::Now()); }
// FIRST_OPEN_DAY and THIS_DAY_TIME start from the date alone, without the time of day that Now()
// carries. Each of them makes its own call.
std::int64_t Today() { return TimeUtil::ToUnixTime(engine::DateTime::Today()); }

}  // namespace

// Members are built in declaration order, which is the registry order.
PlayerPrefs::Table::Table()
    : PRIVACY(PREFIX, "privacy", true),
      GUID(PREFIX, "guid", engine::Guid::NewGuid()),
      GIFT_TIME(PREFIX, "gift_time", 0),
      GIFT_COOLDOWN(PREFIX, "gift_cooldown", static_cast<float>(ProjectSetting::GIFT_COOLDOWN->Value())),
      LIGHT(PREFIX, "light", 10),
      FIRST_OPEN_TIME(PREFIX, "first_open_time", Now()),
      FIRST_OPEN_DAY(PREFIX, "first_open_time", Today()),
      THIS_DAY_TIME(PREFIX, "this_day_time", Today()),
      NODE_CLICK_CHECK(PREFIX, "check_click_node", std::vector<std::string>{}),
      STARTUP_COUNT(PREFIX, "startup_count", 0),
      ALL_LEVEL_FIRST_PASS_COUNT(PREFIX, "all_level_first_pass_count", 0),
      GAME_LEVEL_PROGRESS(PREFIX, "game_level_progress", 0),
      GAME_LEVEL_IGNORE_LIST(PREFIX, "game_level_ignore_list", std::vector<std::int32_t>{20}),
      GAME_LEVEL_SKIPS(PREFIX, "game_level_skips", std::vector<std::string>{}),
      GAME_LEVEL_TIPS(PREFIX, "game_level_tips", std::vector<std::string>{}),
      STORY_LEVEL_FIRST_OPEN(PREFIX, "story_level_first_open", false),
      STORY_LEVEL_PROGRESS_LIST(PREFIX, "story_level_progress_list", std::vector<StoryData>{}),
      STORY_LEVEL_PROGRESS_LENGTH(PREFIX, "story_level_progress_length", 0),
      STORY_LEVEL_NEW_CHECK(PREFIX, "story_level_new_check", std::vector<std::string>{}),
      STORY_LEVEL_SKIPS(PREFIX, "story_level_skips", std::vector<std::string>{}),
      STORY_LEVEL_TIPS(PREFIX, "story_level_tips", std::vector<std::string>{}),
      THEATER_COUNT(PREFIX, "theater_count", 0),
      THEATER_PROGRESS(PREFIX, "theater_progress", 0),
      THEATER_TUTORIAL_DRAG(PREFIX, "theater_tutorial_drag", false),
      THEATER_TUTORIAL_CLEAR(PREFIX, "theater_tutorial_clear", false),
      DIFFERENCE_FIRST_OPEN(PREFIX, "difference_first_open", -1),
      DIFFERENCE_RATE(PREFIX, "difference_rate", 0),
      CASUAL_ELIMINATION_COUNT(PREFIX, "casual_elimination_count", 0),
      CASUAL_ELIMINATION_PROGRESS(PREFIX, "casual_elimination_progress", 0),
      ELIMINATION_COUNT(PREFIX, "elimination_count", 0),
      LOCK_ELIMINATION_FAIL(PREFIX, "lock_elimination_fail", 0),
      ELIMINATION_DAY_COUNT(PREFIX, "elimination_day_count", 0),
      ELIMINATION_GUIDE(PREFIX, "elimination_guide", false),
      ELIMINATION_FIRST_PASS(PREFIX, "elimination_first_pass", std::vector<std::string>{}),
      AD_REVENUE_TOTAL(PREFIX, "ad_revenue_total", 0.0f),
      AD_REVENUE_DAY(PREFIX, "ad_revenue_day", 0.0f),
      AD_REVENUE_48_HOUR(PREFIX, "ad_revenue_48hour", 0.0f),
      AD_REVENUE_TRACK(PREFIX, "ad_revenue_track", std::vector<double>{}),
      AD_VIDEO_COUNT(PREFIX, "ad_video_count", 0),
      AD_UNLOCK_GAME_MODE(PREFIX, "ad_unlock_game_mode", std::array<bool, 3>{false, false, false}),
      TRACK_RETAIN_LIST(PREFIX, "track_retain_list", std::vector<std::int32_t>{}),
      LEVEL_EVALUATION(PREFIX, "level_evaluation", std::vector<std::int32_t>{}),
      TRACK_ONLINE_TIME_LIST(PREFIX, "track_online_time_list", std::vector<std::int64_t>{}),
      NOTIFICATION_DATA(PREFIX, "NotificationDataSave", ""),
      USER_EVALUATION(PREFIX, "UserEvaluation", false) {}

// Hands out the holder's table by reference, so a change made through it reaches the holder's
// nodes and not a copy. Nothing is cached here: each call asks the holder again.
PlayerPrefs::Table& PlayerPrefs::Nodes() { return SettingHolder<Table>::Get(); }

}  // namespace Tallmoor
