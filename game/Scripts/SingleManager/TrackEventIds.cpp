/*
 * Maps the game's own event names to the identifiers two analytics services expect, Adjust and
 * Firebase. Each service has its own constant table, built on first use and never changed
 * afterwards. The two public Track methods pick a table and pass the key to one shared lookup,
 * which answers with a pointer into that table, or null for a name the table lacks. Callers
 * therefore have to test the result before using it, and they own nothing.
 */
#include "game/Scripts/SingleManager/Track.h"

#include <string>
#include <unordered_map>

namespace Tallmoor {

namespace {

using IdTable = std::unordered_map<std::string_view, std::string>;

// Event tokens of the attribution service's account, one per milestone the game reports.
const IdTable& AdjustEventIds() {
    // Built once, on the first call, even if several threads arrive together. The keys are
    // string_views that own no text, so every key must be a string literal or something else that
    // outlives the table; a view of a temporary std::string would dangle. A key entered twice
    // leaves a single entry and raises no error, so check for an existing row before adding one.
    static const IdTable table{
        // ad kinds
        {"interstitial", "hb5dky"},
        {"banner", "bt9rwa"},
        {"video", "gs3zuw"},
        // first entries into modes
        {"first_story", "l7bluk"},
        {"first_theater", "e3lgi0"},
        {"first_difference", "rdwnfg"},
        {"first_elimination", "g3pe69"},
        {"first_casual_elimination", "bprt4t"},
        // main-line passes
        {"pass_game_1", "rz6naw"},
        {"pass_game_3", "4mns8w"},
        {"pass_game_5", "3qcq3m"},
        {"pass_game_7", "1pko48"},
        {"pass_game_10", "055a5u"},
        {"pass_game_12", "x52eup"},
        {"pass_game_15", "6si6ya"},
        {"pass_game_20", "8zj4o7"},
        {"pass_game_25", "fdi4cd"},
        {"pass_game_30", "3tdcjw"},
        {"pass_game_35", "hsaioa"},
        {"pass_game_40", "ooi40m"},
        {"pass_game_50", "ihwla8"},
        {"pass_game_60", "23y16c"},
        {"pass_game_100", "ap2yze"},
        {"pass_game_144", "kby5j9"},
        {"pass_game_200", "stlcd9"},
        {"pass_game_last", "35celx"},
        // passes over all modes
        {"pass_all_level_20", "3l0set"},
        {"pass_all_level_25", "mf64fj"},
        {"pass_all_level_30", "7vs9je"},
        {"pass_all_level_40", "imzvnc"},
        {"pass_all_level_45", "kgmv41"},
        {"pass_all_level_50", "s5o9pb"},
        {"pass_all_level_100", "vqvj87"},
        {"pass_all_level_150", "7ww2ap"},
        {"pass_all_level_250", "jw0uh8"},
        // story passes
        {"pass_story_pet_0_1", "r640uv"},
        {"pass_story_pet_0_3", "xbwryg"},
        {"pass_story_pet_0_4", "ack7ep"},
        {"pass_story_pet_0_5", "1q7nuz"},
        {"pass_story_pet_0_8", "0n9x4f"},
        {"pass_story_pet_0_10", "p53cyy"},
        {"pass_story_pet_0_15", "ibz2ek"},
        {"pass_story_pet_0_20", "495gqk"},
        {"pass_story_pet_1_1", "uzuspc"},
        {"pass_story_pet_1_10", "bqrl1c"},
        {"pass_story_pet_1_20", "2lkzcl"},
        {"pass_story_pet_2_1", "flhmpr"},
        {"pass_story_last", "0yrj5x"},
        // theater passes
        {"pass_theater_1", "58z3oo"},
        {"pass_theater_12", "u4wf4n"},
        {"pass_theater_last", "qqcgi1"},
        // spot-the-difference passes
        {"pass_difference_1", "ksiyn7"},
        {"pass_difference_2", "md8scz"},
        {"pass_difference_3", "q8h4xv"},
        {"pass_difference_6", "yhdv6p"},
        {"pass_difference_10", "1io2dz"},
        {"pass_difference_15", "c9gqe8"},
        {"pass_difference_35", "xy3953"},
        {"pass_difference_40", "ki5trl"},
        {"pass_difference_last", "knuoej"},
        // daily tile-match passes
        {"pass_elimination_1", "arrcfo"},
        {"pass_elimination_2", "kjhecd"},
        {"pass_elimination_last", "esjanq"},
        // casual tile-match passes
        {"pass_casual_elimination_1", "fr9po6"},
        {"pass_casual_elimination_3", "4jiw7v"},
        {"pass_casual_elimination_5", "px9g9z"},
        {"pass_casual_elimination_10", "uvoj6i"},
        {"pass_casual_elimination_20", "nih2ih"},
        {"pass_casual_elimination_30", "9ha9nr"},
        {"pass_casual_elimination_50", "qpi6xx"},
        {"pass_casual_elimination_last", "htkgcb"},
        // unlocks
        {"unlock_game_10", "foeunu"},
        {"unlock_game_20", "vpz6t6"},
        {"unlock_game_30", "eapf40"},
        {"unlock_elimination", "n3xbc5"},
        // retention
        {"retain_time_1_day", "om8dil"},
        {"retain_time_3_day", "9g3qvt"},
        // rewarded-video counts
        {"video_3", "u2fv5w"},
        {"video_4", "smrmag"},
        {"video_5", "g47jsd"},
        {"video_6", "y7litt"},
        {"video_8", "t9show"},
        {"video_10", "4m0p2x"},
        {"video_13", "a90ru5"},
        {"video_15", "1rv6fo"},
        {"video_20", "5rpbdw"},
        {"video_loop_5", "nf2wuy"},
        {"video_loop_10", "zeq0wd"},
        // revenue milestones
        {"total_ad_revenue_0.01", "jy6bur"},
        {"total_ad_revenue_0.02", "d6en6k"},
        {"total_ad_revenue_0.03", "gotm3d"},
        {"total_ad_revenue_0.04", "mm1f1r"},
        {"total_ad_revenue_0.05", "cek7fz"},
        {"total_ad_revenue_0.07", "mf1wx2"},
        {"total_ad_revenue_0.1", "t5zpyr"},
        {"total_ad_revenue_0.2", "j9cfld"},
        {"total_ad_revenue_0.3", "661o8u"},
        {"total_ad_revenue_0.4", "16xe4h"},
        {"total_ad_revenue_0.5", "7eruyv"},
        {"total_ad_revenue_0.6", "1l9tfv"},
        {"total_ad_revenue_0.7", "hlvd6z"},
        {"48hour_ad_revenue_0.4", "wv0fwg"},
        {"48hour_ad_revenue_0.5", "ktrcij"},
    };
    // Returning a reference to the static is what lets Lookup hand out pointers into it: the table
    // lives until program exit and is const, so no rehash or erase can move an entry.
    return table;
}

const IdTable& FirebaseEventIds() {
    // Keys are case-sensitive and spelled differently from the Adjust ones:
    // "Total_Ads_Revenue_0.01" is found here, while "total_ad_revenue_0.01" is found in the Adjust
    // table alone.
    static const IdTable table{
        {"Total_Ads_Revenue_0.01", "Total_Ads_Revenue_001"},
        {"Total_Ads_Revenue_0.05", "Total_Ads_Revenue_005"},
        {"Total_Ads_Revenue_0.1", "Total_Ads_Revenue_01"},
    };
    return table;
}

const std::string* Lookup(const IdTable& table, std::string_view key) {
    // Exact match only, with no prefix or nearest-milestone search: "pass_game_3" is found,
    // "pass_game_4" gives null. Using find rather than operator[] also keeps the const table from
    // growing on a miss.
    const auto found = table.find(key);
    // Points at the stored string instead of copying it, so null can mean "no identifier" without
    // being confused with an empty one.
    return found != table.end() ? &found->second : nullptr;
}

}  // namespace

// The key is needed during the call alone, so a view of a temporary string is fine here; the
// returned pointer refers to the table, not to the key.
const std::string* Track::GetAdjustEventId(std::string_view key) { return Lookup(AdjustEventIds(), key); }

const std::string* Track::GetFirebaseEventId(std::string_view key) { return Lookup(FirebaseEventIds(), key); }

}  // namespace Tallmoor
