/*
 * Declares the values that tune rewards, advertisements, level order, notifications and content
 * packs. Other code goes through the public NodeRefs, each of which fetches the shared table from
 * Nodes() and forwards to one node in it; the nodes themselves sit in the private Table.
 * THEATER_ENABLED is the exception, a plain static flag that is neither stored nor looked up by
 * key. Building PlayerPrefs also builds this table, because a default there is read from here.
 */
#pragma once
// The game's tunables, stored under "project_setting.<key>" with compiled defaults; the
// remote configuration overrides them at start-up and the pack service sets the pack
// flags (STORY_LEVEL_PET to GAME_LEVEL_D01_50, whose node keys are the pack names).
// Members read as their nodes and build the table on first use (see NodeRef.h).
//
// Read hooks, applied on reads only (the store and change events keep the raw value):
// LIGHT_VALUE_GIFT reads twice the stored value, LIGHT_VALUE_SKIP half of it (truncated),
// LIGHT_VALUE_TIPS 0.4 of it in float arithmetic, rounded half to even.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/Scripts/Settings/SettingNode/NodeRef.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeBool.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeFloat.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeInt.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeLong.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeObj.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeString.h"

namespace Tallmoor {

// Table and Nodes() come before the NodeRefs because their types name both. Adding a tunable takes
// three edits: the field, its initialiser in the .cpp file and the NodeRef.
class ProjectSetting {
    // Declaration order is construction order, and so the order in which the nodes come into
    // being. Keep the initialiser list in the .cpp file in the same order so that it shows what
    // really happens.
    struct Table {
        Table();

        SettingNodeInt MIN_AVAILABLE_VERSION_CODE;
        // Do not write back what was read. With 10 stored the read gives 20; storing that 20 makes
        // the next read 40.
        SettingNodeInt LIGHT_VALUE_GIFT;
        SettingNodeInt LIGHT_VALUE_GIFT_REWARD;
        SettingNodeInt LIGHT_VALUE_ADS;
        // One text holding several numbers, "30,25,25" by default, so a reader has to split it at
        // the commas and convert each part.
        SettingNodeString LIGHT_ADDITIONAL_REWARDS;
        // Writing back a value that was read shrinks it: 50 reads as 25, and once 25 is stored the
        // next read is 12.
        SettingNodeInt LIGHT_VALUE_SKIP;
        // To choose a stored value, work back from the wanted one: 30 reads as 12 and 50 as 20.
        // Values in between are rounded, so 24 (9.6) and 25 (10.0) both read as 10.
        SettingNodeInt LIGHT_VALUE_TIPS;
        SettingNodeInt LIGHT_VALUE_ELIMINATION;
        SettingNodeInt AD_INTERSTITIAL_START_TIME;
        SettingNodeInt AD_INTERSTITIAL_OFFSET_TIME;
        SettingNodeInt AD_INTERSTITIAL_FOR_REWARD_OFFSET_TIME;
        SettingNodeBool AD_INTERSTITIAL_SHOW;
        SettingNodeBool AD_REWARDED_SHOW;
        SettingNodeBool AD_BANNER_SHOW;
        SettingNodeInt AD_INTERSTITIAL_AFTER_LEVEL;
        SettingNodeInt AD_INTERSTITIAL_INTERVAL_LEVEL;
        SettingNodeString DOWNLOAD_LINK;
        SettingNodeString CUSTOMIZE_THEATER_SORT_START;
        SettingNodeString CUSTOMIZE_LEVEL_SORT_START;
        // One comma-separated pair per line. The left-hand code may repeat, as A12 does three
        // times in the default, so loading the lines into a map keyed by it would lose pairs.
        SettingNodeString CUSTOMIZE_LEVEL_SORT_REPLACE;
        // One entry per line as well, but a single number each rather than a pair, so it needs
        // different parsing from the list above.
        SettingNodeString LEVEL_SORT_REPLACE_ORIGINAL;
        SettingNodeString CUSTOMIZE_LEVEL_SORT_END;
        SettingNodeInt CUSTOMIZE_LEVEL_VERSION;
        SettingNodeInt SUBPKG_STATUS;
        SettingNodeObj<std::vector<std::int32_t>> TRACK_LEVEL;
        // PlayerPrefs takes the default of its own GIFT_COOLDOWN from this node, so changing the
        // type or the default here reaches the player's table too.
        SettingNodeInt GIFT_COOLDOWN;
        SettingNodeInt NOTIFICATION_ELIMINATION;
        SettingNodeInt NOTIFICATION_STORY;
        SettingNodeInt NOTIFICATION_DIFFERENCE;
        SettingNodeString NOTIFICATION_DISABLE_BUTTON;
        SettingNodeObj<std::string> LOCK_ELIMINATION;
        SettingNodeInt LOCK_ELIMINATION_FAIL_COUNT;
        SettingNodeInt ADDITIONAL_REWARDS_INTERVAL;
        // The pack flags start here and run to the end of the table, all false by default. Their
        // keys do not always follow from the member names: GAME_LEVEL_A51_100 is stored as
        // "gamelevel_a51_a100", so a lookup by pack name must use the key.
        SettingNodeBool STORY_LEVEL_PET;
        SettingNodeBool DIFFERENCE_LEVEL;
        SettingNodeBool GAME_LEVEL_A51_100;
        SettingNodeBool GAME_LEVEL_B01_50;
        SettingNodeBool GAME_LEVEL_B51_100;
        SettingNodeBool GAME_LEVEL_C01_50;
        SettingNodeBool GAME_LEVEL_C51_100;
        SettingNodeBool GAME_LEVEL_D01_50;
    };
    // Private, so outside code can reach a node only through the NodeRefs, which take this
    // function as a template argument.
    static Table& Nodes();

public:
    // Joined with the key of each node, as in "project_setting.light_value_gift". A configuration
    // that sets values by full key depends on this text.
    static constexpr const char* PREFIX = "project_setting";

    // The theater manager loads its list only while this is true. No node.
    static inline bool THEATER_ENABLED = true;

    // Nothing to do: the table builds itself on first use.
    static void Setup() {}

    // LOCK_ELIMINATION: casual tile-match levels, one per line; an object node of text,
    // so the remote configuration hands it a text.
    static constexpr NodeRef<&Nodes, &Table::MIN_AVAILABLE_VERSION_CODE> MIN_AVAILABLE_VERSION_CODE{};
    // Reading through the NodeRef calls the node's Value(), so callers get the doubled amount and
    // must not double it again.
    static constexpr NodeRef<&Nodes, &Table::LIGHT_VALUE_GIFT> LIGHT_VALUE_GIFT{};
    static constexpr NodeRef<&Nodes, &Table::LIGHT_VALUE_GIFT_REWARD> LIGHT_VALUE_GIFT_REWARD{};
    static constexpr NodeRef<&Nodes, &Table::LIGHT_VALUE_ADS> LIGHT_VALUE_ADS{};
    static constexpr NodeRef<&Nodes, &Table::LIGHT_ADDITIONAL_REWARDS> LIGHT_ADDITIONAL_REWARDS{};
    // Already halved when read; the stored default of 50 arrives as 25.
    static constexpr NodeRef<&Nodes, &Table::LIGHT_VALUE_SKIP> LIGHT_VALUE_SKIP{};
    static constexpr NodeRef<&Nodes, &Table::LIGHT_VALUE_TIPS> LIGHT_VALUE_TIPS{};
    static constexpr NodeRef<&Nodes, &Table::LIGHT_VALUE_ELIMINATION> LIGHT_VALUE_ELIMINATION{};
    static constexpr NodeRef<&Nodes, &Table::AD_INTERSTITIAL_START_TIME> AD_INTERSTITIAL_START_TIME{};
    static constexpr NodeRef<&Nodes, &Table::AD_INTERSTITIAL_OFFSET_TIME> AD_INTERSTITIAL_OFFSET_TIME{};
    static constexpr NodeRef<&Nodes, &Table::AD_INTERSTITIAL_FOR_REWARD_OFFSET_TIME>
        AD_INTERSTITIAL_FOR_REWARD_OFFSET_TIME{};
    static constexpr NodeRef<&Nodes, &Table::AD_INTERSTITIAL_SHOW> AD_INTERSTITIAL_SHOW{};
    static constexpr NodeRef<&Nodes, &Table::AD_REWARDED_SHOW> AD_REWARDED_SHOW{};
    static constexpr NodeRef<&Nodes, &Table::AD_BANNER_SHOW> AD_BANNER_SHOW{};
    static constexpr NodeRef<&Nodes, &Table::AD_INTERSTITIAL_AFTER_LEVEL> AD_INTERSTITIAL_AFTER_LEVEL{};
    static constexpr NodeRef<&Nodes, &Table::AD_INTERSTITIAL_INTERVAL_LEVEL> AD_INTERSTITIAL_INTERVAL_LEVEL{};
    static constexpr NodeRef<&Nodes, &Table::DOWNLOAD_LINK> DOWNLOAD_LINK{};
    static constexpr NodeRef<&Nodes, &Table::CUSTOMIZE_THEATER_SORT_START> CUSTOMIZE_THEATER_SORT_START{};
    static constexpr NodeRef<&Nodes, &Table::CUSTOMIZE_LEVEL_SORT_START> CUSTOMIZE_LEVEL_SORT_START{};
    static constexpr NodeRef<&Nodes, &Table::CUSTOMIZE_LEVEL_SORT_REPLACE> CUSTOMIZE_LEVEL_SORT_REPLACE{};
    static constexpr NodeRef<&Nodes, &Table::LEVEL_SORT_REPLACE_ORIGINAL> LEVEL_SORT_REPLACE_ORIGINAL{};
    static constexpr NodeRef<&Nodes, &Table::CUSTOMIZE_LEVEL_SORT_END> CUSTOMIZE_LEVEL_SORT_END{};
    static constexpr NodeRef<&Nodes, &Table::CUSTOMIZE_LEVEL_VERSION> CUSTOMIZE_LEVEL_VERSION{};
    static constexpr NodeRef<&Nodes, &Table::SUBPKG_STATUS> SUBPKG_STATUS{};
    static constexpr NodeRef<&Nodes, &Table::TRACK_LEVEL> TRACK_LEVEL{};
    static constexpr NodeRef<&Nodes, &Table::GIFT_COOLDOWN> GIFT_COOLDOWN{};
    static constexpr NodeRef<&Nodes, &Table::NOTIFICATION_ELIMINATION> NOTIFICATION_ELIMINATION{};
    static constexpr NodeRef<&Nodes, &Table::NOTIFICATION_STORY> NOTIFICATION_STORY{};
    static constexpr NodeRef<&Nodes, &Table::NOTIFICATION_DIFFERENCE> NOTIFICATION_DIFFERENCE{};
    static constexpr NodeRef<&Nodes, &Table::NOTIFICATION_DISABLE_BUTTON> NOTIFICATION_DISABLE_BUTTON{};
    static constexpr NodeRef<&Nodes, &Table::LOCK_ELIMINATION> LOCK_ELIMINATION{};
    static constexpr NodeRef<&Nodes, &Table::LOCK_ELIMINATION_FAIL_COUNT> LOCK_ELIMINATION_FAIL_COUNT{};
    static constexpr NodeRef<&Nodes, &Table::ADDITIONAL_REWARDS_INTERVAL> ADDITIONAL_REWARDS_INTERVAL{};
    // This NodeRef and those after it stand for content packs. Check the flag at the moment of use
    // instead of keeping a copied bool, since the pack service can set it during the run.
    static constexpr NodeRef<&Nodes, &Table::STORY_LEVEL_PET> STORY_LEVEL_PET{};
    static constexpr NodeRef<&Nodes, &Table::DIFFERENCE_LEVEL> DIFFERENCE_LEVEL{};
    static constexpr NodeRef<&Nodes, &Table::GAME_LEVEL_A51_100> GAME_LEVEL_A51_100{};
    static constexpr NodeRef<&Nodes, &Table::GAME_LEVEL_B01_50> GAME_LEVEL_B01_50{};
    static constexpr NodeRef<&Nodes, &Table::GAME_LEVEL_B51_100> GAME_LEVEL_B51_100{};
    static constexpr NodeRef<&Nodes, &Table::GAME_LEVEL_C01_50> GAME_LEVEL_C01_50{};
    static constexpr NodeRef<&Nodes, &Table::GAME_LEVEL_C51_100> GAME_LEVEL_C51_100{};
    static constexpr NodeRef<&Nodes, &Table::GAME_LEVEL_D01_50> GAME_LEVEL_D01_50{};
};

}  // namespace Tallmoor
