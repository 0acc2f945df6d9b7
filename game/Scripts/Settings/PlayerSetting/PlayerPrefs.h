/*
 * Gives the rest of the game typed access to the player's saved state. Each stored entry appears
 * twice: as a node inside the private Table, which owns the node, and as a public NodeRef of the
 * same name, which owns nothing. Using a NodeRef calls Nodes(), takes the one table from it and
 * picks out the member named in the template arguments. A new entry therefore needs a field in
 * Table, its initialiser in the constructor and a NodeRef below; without the last, code outside
 * the class cannot reach it.
 */
#pragma once
// The player's progress, balances, counters, marks and flags, stored under
// "player_prefs.<key>" (the game's own table, not the engine's preference store).
//
// Members read as their nodes and build the whole table on first use (see NodeRef.h):
//   PlayerPrefs::LIGHT->Value(PlayerPrefs::LIGHT->Value() + 10);
// Building it first builds ProjectSetting, whose GIFT_COOLDOWN is the default of
// PlayerPrefs::GIFT_COOLDOWN, so the registry holds PRIVACY, GUID, GIFT_TIME, then every
// ProjectSetting node, then GIFT_COOLDOWN to USER_EVALUATION.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/Scripts/Game/Level/StoryData.h"
#include "game/Scripts/Settings/SettingNode/NodeRef.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeBool.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeFloat.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeInt.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeLong.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeObj.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeString.h"

namespace Tallmoor {

class PlayerPrefs {
    // C++ constructs these members in the order they are declared here, whatever order the
    // constructor's initialiser list has. Moving a field thus changes the registration order
    // described at the top, and moving GIFT_COOLDOWN also changes the point at which the
    // ProjectSetting nodes slot in.
    struct Table {
        // Defined out of line, so this header need not include ProjectSetting.h although one
        // default is read from there.
        Table();

        SettingNodeBool PRIVACY;
        SettingNodeString GUID;
        SettingNodeLong GIFT_TIME;
        // Initialising this member is what pulls in the other table, because its default is read
        // from ProjectSetting::GIFT_COOLDOWN. That one is an int node and this one a float node,
        // so a project value of 120 arrives here as 120.0.
        SettingNodeFloat GIFT_COOLDOWN;
        SettingNodeInt LIGHT;
        SettingNodeLong FIRST_OPEN_TIME;
        SettingNodeLong FIRST_OPEN_DAY;
        SettingNodeLong THIS_DAY_TIME;
        SettingNodeObj<std::vector<std::string>> NODE_CLICK_CHECK;
        SettingNodeInt STARTUP_COUNT;
        SettingNodeInt ALL_LEVEL_FIRST_PASS_COUNT;
        SettingNodeInt GAME_LEVEL_PROGRESS;
        SettingNodeObj<std::vector<std::int32_t>> GAME_LEVEL_IGNORE_LIST;
        SettingNodeObj<std::vector<std::string>> GAME_LEVEL_SKIPS;
        SettingNodeObj<std::vector<std::string>> GAME_LEVEL_TIPS;
        SettingNodeBool STORY_LEVEL_FIRST_OPEN;
        SettingNodeObj<std::vector<StoryData>> STORY_LEVEL_PROGRESS_LIST;
        SettingNodeInt STORY_LEVEL_PROGRESS_LENGTH;
        SettingNodeObj<std::vector<std::string>> STORY_LEVEL_NEW_CHECK;
        SettingNodeObj<std::vector<std::string>> STORY_LEVEL_SKIPS;
        SettingNodeObj<std::vector<std::string>> STORY_LEVEL_TIPS;
        SettingNodeInt THEATER_COUNT;
        SettingNodeInt THEATER_PROGRESS;
        SettingNodeBool THEATER_TUTORIAL_DRAG;
        SettingNodeBool THEATER_TUTORIAL_CLEAR;
        SettingNodeInt DIFFERENCE_FIRST_OPEN;
        SettingNodeInt DIFFERENCE_RATE;
        SettingNodeInt CASUAL_ELIMINATION_COUNT;
        SettingNodeInt CASUAL_ELIMINATION_PROGRESS;
        SettingNodeInt ELIMINATION_COUNT;
        SettingNodeInt LOCK_ELIMINATION_FAIL;
        SettingNodeInt ELIMINATION_DAY_COUNT;
        SettingNodeBool ELIMINATION_GUIDE;
        SettingNodeObj<std::vector<std::string>> ELIMINATION_FIRST_PASS;
        SettingNodeFloat AD_REVENUE_TOTAL;
        SettingNodeFloat AD_REVENUE_DAY;
        SettingNodeFloat AD_REVENUE_48_HOUR;
        SettingNodeObj<std::vector<double>> AD_REVENUE_TRACK;
        SettingNodeInt AD_VIDEO_COUNT;
        // Three slots, indexed by position: 0 is challenge, 1 is story and 2 is
        // spot-the-difference. Index 3 is out of range, and operator[] on std::array is not
        // required to check it.
        SettingNodeObj<std::array<bool, 3>> AD_UNLOCK_GAME_MODE;
        SettingNodeObj<std::vector<std::int32_t>> TRACK_RETAIN_LIST;
        SettingNodeObj<std::vector<std::int32_t>> LEVEL_EVALUATION;
        // Pair i has its start at index 2 * i and its end at 2 * i + 1, so a list of whole pairs
        // has an even length. For example {100, 160, 300, 420} holds two pairs, of length 60 and
        // 120.
        SettingNodeObj<std::vector<std::int64_t>> TRACK_ONLINE_TIME_LIST;
        SettingNodeString NOTIFICATION_DATA;
        SettingNodeBool USER_EVALUATION;
    };
    // Must stay declared before the NodeRefs, as must Table, since both are named in their types.
    // The NodeRefs are members of this class, which is why they may use these private names.
    static Table& Nodes();

public:
    // Part of every key, as in "player_prefs.first_open_time". Changing it would leave values
    // already saved under the old keys unread.
    static constexpr const char* PREFIX = "player_prefs";

    // Nothing to do: the table builds itself on first use.
    static void Setup() {}

    // FIRST_OPEN_DAY is stored under "first_open_time" too, so it reads the instant of
    // the first run, as FIRST_OPEN_TIME does. TRACK_ONLINE_TIME_LIST holds flat
    // [start, end] pairs; AD_UNLOCK_GAME_MODE is challenge, story, spot-the-difference.
    static constexpr NodeRef<&Nodes, &Table::PRIVACY> PRIVACY{};
    // A NodeRef is an empty constexpr object, so defining it runs nothing at program start. The
    // table is touched only once a member or conversion of the NodeRef is used.
    static constexpr NodeRef<&Nodes, &Table::GUID> GUID{};
    static constexpr NodeRef<&Nodes, &Table::GIFT_TIME> GIFT_TIME{};
    // Separate from ProjectSetting::GIFT_COOLDOWN in spite of the shared name: this node belongs
    // to "player_prefs", the other to "project_setting".
    static constexpr NodeRef<&Nodes, &Table::GIFT_COOLDOWN> GIFT_COOLDOWN{};
    // Reads as a number where a number is expected, as in int n = PlayerPrefs::LIGHT. With auto n
    // = PlayerPrefs::LIGHT the variable is a copy of the NodeRef instead, so it goes on following
    // the node and does not freeze the balance at that moment.
    static constexpr NodeRef<&Nodes, &Table::LIGHT> LIGHT{};
    static constexpr NodeRef<&Nodes, &Table::FIRST_OPEN_TIME> FIRST_OPEN_TIME{};
    static constexpr NodeRef<&Nodes, &Table::FIRST_OPEN_DAY> FIRST_OPEN_DAY{};
    static constexpr NodeRef<&Nodes, &Table::THIS_DAY_TIME> THIS_DAY_TIME{};
    static constexpr NodeRef<&Nodes, &Table::NODE_CLICK_CHECK> NODE_CLICK_CHECK{};
    static constexpr NodeRef<&Nodes, &Table::STARTUP_COUNT> STARTUP_COUNT{};
    static constexpr NodeRef<&Nodes, &Table::ALL_LEVEL_FIRST_PASS_COUNT> ALL_LEVEL_FIRST_PASS_COUNT{};
    static constexpr NodeRef<&Nodes, &Table::GAME_LEVEL_PROGRESS> GAME_LEVEL_PROGRESS{};
    static constexpr NodeRef<&Nodes, &Table::GAME_LEVEL_IGNORE_LIST> GAME_LEVEL_IGNORE_LIST{};
    static constexpr NodeRef<&Nodes, &Table::GAME_LEVEL_SKIPS> GAME_LEVEL_SKIPS{};
    static constexpr NodeRef<&Nodes, &Table::GAME_LEVEL_TIPS> GAME_LEVEL_TIPS{};
    static constexpr NodeRef<&Nodes, &Table::STORY_LEVEL_FIRST_OPEN> STORY_LEVEL_FIRST_OPEN{};
    static constexpr NodeRef<&Nodes, &Table::STORY_LEVEL_PROGRESS_LIST> STORY_LEVEL_PROGRESS_LIST{};
    static constexpr NodeRef<&Nodes, &Table::STORY_LEVEL_PROGRESS_LENGTH> STORY_LEVEL_PROGRESS_LENGTH{};
    static constexpr NodeRef<&Nodes, &Table::STORY_LEVEL_NEW_CHECK> STORY_LEVEL_NEW_CHECK{};
    static constexpr NodeRef<&Nodes, &Table::STORY_LEVEL_SKIPS> STORY_LEVEL_SKIPS{};
    static constexpr NodeRef<&Nodes, &Table::STORY_LEVEL_TIPS> STORY_LEVEL_TIPS{};
    static constexpr NodeRef<&Nodes, &Table::THEATER_COUNT> THEATER_COUNT{};
    static constexpr NodeRef<&Nodes, &Table::THEATER_PROGRESS> THEATER_PROGRESS{};
    static constexpr NodeRef<&Nodes, &Table::THEATER_TUTORIAL_DRAG> THEATER_TUTORIAL_DRAG{};
    static constexpr NodeRef<&Nodes, &Table::THEATER_TUTORIAL_CLEAR> THEATER_TUTORIAL_CLEAR{};
    static constexpr NodeRef<&Nodes, &Table::DIFFERENCE_FIRST_OPEN> DIFFERENCE_FIRST_OPEN{};
    static constexpr NodeRef<&Nodes, &Table::DIFFERENCE_RATE> DIFFERENCE_RATE{};
    static constexpr NodeRef<&Nodes, &Table::CASUAL_ELIMINATION_COUNT> CASUAL_ELIMINATION_COUNT{};
    static constexpr NodeRef<&Nodes, &Table::CASUAL_ELIMINATION_PROGRESS> CASUAL_ELIMINATION_PROGRESS{};
    static constexpr NodeRef<&Nodes, &Table::ELIMINATION_COUNT> ELIMINATION_COUNT{};
    static constexpr NodeRef<&Nodes, &Table::LOCK_ELIMINATION_FAIL> LOCK_ELIMINATION_FAIL{};
    static constexpr NodeRef<&Nodes, &Table::ELIMINATION_DAY_COUNT> ELIMINATION_DAY_COUNT{};
    static constexpr NodeRef<&Nodes, &Table::ELIMINATION_GUIDE> ELIMINATION_GUIDE{};
    static constexpr NodeRef<&Nodes, &Table::ELIMINATION_FIRST_PASS> ELIMINATION_FIRST_PASS{};
    static constexpr NodeRef<&Nodes, &Table::AD_REVENUE_TOTAL> AD_REVENUE_TOTAL{};
    static constexpr NodeRef<&Nodes, &Table::AD_REVENUE_DAY> AD_REVENUE_DAY{};
    static constexpr NodeRef<&Nodes, &Table::AD_REVENUE_48_HOUR> AD_REVENUE_48_HOUR{};
    static constexpr NodeRef<&Nodes, &Table::AD_REVENUE_TRACK> AD_REVENUE_TRACK{};
    static constexpr NodeRef<&Nodes, &Table::AD_VIDEO_COUNT> AD_VIDEO_COUNT{};
    static constexpr NodeRef<&Nodes, &Table::AD_UNLOCK_GAME_MODE> AD_UNLOCK_GAME_MODE{};
    static constexpr NodeRef<&Nodes, &Table::TRACK_RETAIN_LIST> TRACK_RETAIN_LIST{};
    static constexpr NodeRef<&Nodes, &Table::LEVEL_EVALUATION> LEVEL_EVALUATION{};
    static constexpr NodeRef<&Nodes, &Table::TRACK_ONLINE_TIME_LIST> TRACK_ONLINE_TIME_LIST{};
    static constexpr NodeRef<&Nodes, &Table::NOTIFICATION_DATA> NOTIFICATION_DATA{};
    static constexpr NodeRef<&Nodes, &Table::USER_EVALUATION> USER_EVALUATION{};
};

}  // namespace Tallmoor
