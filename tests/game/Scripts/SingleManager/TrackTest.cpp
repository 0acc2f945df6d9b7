/*
 * Drives the event tracker on a scripted phone and compares the exact events that reach the SDK,
 * told apart by the service tags UMENG, ZK, ADJUST and FIREBASE. An event passes the setup gate
 * first, and UMENG events also need the privacy consent. On the way, UMENG parameters get a day
 * stamp and ZK parameters get the context of the current scene, while ADJUST and FIREBASE keys are
 * translated through tables. The fixture freezes the clock, the time zone and the first-open day
 * so that the stamp is constant. Reading the sent events or the warnings also empties them, so
 * successive checks do not overlap.
 */
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/sdk/Sdk.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/util/Clock.h"
#include "engine/util/TimeZone.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "tests/support/PhoneTest.h"

namespace track_test {

using device::TrackedEvent;
using Ombrix::TrackParameters;
using Tallmoor::Track;

// Pins down everything the day stamp depends on and gives the tests access to the tracker. Tests
// that are not about Setup() set the tracker's setup flag directly, which avoids the
// ProcedurePreload event that Setup() sends.
class TrackTest : public testing_support::PhoneTest {
protected:
    // Installed 2025-08-26 10:00 at UTC+8; seen on 2025-08-29 12:00, day number 3.
    static constexpr std::int64_t INSTALL_MS = 1756173600000;
    static constexpr std::int64_t NOW_MS = 1756440000000;
    // The stamp is the local first-open date followed by the day number. The two instants lie 74
    // hours apart, which is three full days and also three calendar dates.
    static constexpr const char* DAY = "20250826-3";

    void SetUp() override {
        PhoneTest::SetUp();
        engine::TimeZone::SetLocalForTests(engine::TimeZone::Fixed(8 * 60));
        engine::Clock::SetForTests([] { return NOW_MS; });
        // The wipe has to come before the first-open day is written, or it would remove that value
        // again.
        engine::PlayerPrefs::DeleteAll();
        Tallmoor::PlayerPrefs::FIRST_OPEN_DAY->Value(INSTALL_MS);
        track = Track::Inst();
        // Drops whatever the preparation logged, so the first Warnings() call reports on the test
        // body alone.
        log.Clear();
    }
    // The base class is torn down first, while the frozen clock and zone still hold. Both
    // overrides are process-wide and must be undone, or later tests would run at this fixed time.
    void TearDown() override {
        PhoneTest::TearDown();
        engine::Clock::Reset();
        engine::TimeZone::ResetLocalForTests();
    }

    void Privacy(bool accepted) { Tallmoor::PlayerPrefs::PRIVACY->Value(accepted); }

    // What reached the SDK since the last look.
    static std::vector<TrackedEvent> Sent() {
        auto sent = device::Sdk::TrackedEvents();
        device::Sdk::ClearTrackedEvents();
        return sent;
    }
    // Clears the whole log, not just the warnings, so a test that needs other entries has to read
    // them first.
    std::vector<std::string> Warnings() {
        auto warnings = log.Messages(engine::LogType::Warning);
        log.Clear();
        return warnings;
    }

    Track* track = nullptr;
};

// Shows the order of the steps inside the tracker. The map is stamped with the day before the gate
// is checked, so the caller's map changes even though the event is refused. The attribution token
// is looked up before the gate, so "pass_game_2", which has none, is dropped without the warning
// that "pass_game_1" gets.
TEST_F(TrackTest, BeforeSetupEverythingIsRefusedButTheMapIsStamped) {
    Track::TextMap parameters{{"level", "3"}};
    track->Event("level_start", parameters);
    track->NoParameterEvent("app_start");
    TrackParameters zk;
    track->ZorvikEvent("progre_start", zk);
    track->AdjustEvent("pass_game_1");
    track->AdjustEvent("pass_game_2");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"埋点未初始化,level_start", "埋点未初始化,app_start",
                                                    "埋点未初始化,progre_start", "埋点未初始化,pass_game_1"}))
        << "a key without a token is dropped silently";
    EXPECT_EQ(parameters, (Track::TextMap{{"level", "3"}, {"day", DAY}}));
}

// Setup() itself sends the first event, so that event shows the gate is already open by then. A
// call without parameters carries an empty text, not an empty JSON object.
TEST_F(TrackTest, SetupOpensTheGateAndSendsProcedurePreload) {
    track->Setup();
    EXPECT_EQ(Sent(), (std::vector<TrackedEvent>{{"UMENG", "ProcedurePreload", ""}}));
    EXPECT_TRUE(Warnings().empty());
}

// Makes the same four calls with and without consent. Without it, the two UMENG events turn into
// one warning apiece, while the ZK and ADJUST events go out unchanged.
TEST_F(TrackTest, PrivacyGateHoldsBackOnlyTheUmengEvents) {
    struct Case {
        bool privacy;
        std::vector<TrackedEvent> sent;
        std::vector<std::string> warnings;
    };
    // With no scene context set, a ZK event still carries area_id, as null, but neither scene_id
    // nor pos.
    const std::vector<Case> cases{
        {true,
         {{"UMENG", "level_start", R"({"position":"1","day":"20250826-3"})"},
          {"UMENG", "app_start", ""},
          {"ZK", "progre_start", R"({"area_id":null})"},
          {"ADJUST", "rz6naw", ""}},
         {}},
        {false,
         {{"ZK", "progre_start", R"({"area_id":null})"}, {"ADJUST", "rz6naw", ""}},
         {"在没有同意隐私协议前,不上传埋点信息,level_start", "在没有同意隐私协议前,不上传埋点信息,app_start"}},
    };
    track->setup = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.privacy);
        Privacy(c.privacy);
        track->Event("level_start", {"1"});
        track->NoParameterEvent("app_start");
        track->ZorvikEvent("progre_start", TrackParameters{});
        track->AdjustEvent("pass_game_1");
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Warnings(), c.warnings);
    }
}

// A single value is filed under "position", and an even number of values is read as key and value
// in turn. Three values cannot be paired, so they are dropped and just the day goes out. A
// repeated key takes its last value, and the stamp replaces a "day" given by the caller.
TEST_F(TrackTest, ListFormReadsOneValueOrPairs) {
    track->setup = true;
    struct Case {
        std::vector<std::string> values;
        const char* text;
    };
    const std::vector<Case> cases{
        {{}, R"({"day":"20250826-3"})"},
        {{"7"}, R"({"position":"7","day":"20250826-3"})"},
        {{"a", "b", "c"}, R"({"day":"20250826-3"})"},
        {{"a", "1", "a", "2"}, R"({"a":"2","day":"20250826-3"})"},
        {{"mode", "story", "day", "mine"}, R"({"mode":"story","day":"20250826-3"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        track->Event("all_button", c.values);
        EXPECT_EQ(Sent(), (std::vector<TrackedEvent>{{"UMENG", "all_button", c.text}}));
    }
}

// The area is written even when it is absent, as null. The scene id and the position go together:
// with a missing or empty scene, neither is written, so the caller's 9 survives although the
// context says 4. With a scene, the context position replaces the 9, even when it is 0.
TEST_F(TrackTest, ZorvikEventAddsTheContextOfTheCurrentScene) {
    track->setup = true;
    struct Case {
        std::optional<std::string> area;
        std::optional<std::string> scene;
        std::int32_t pos;
        const char* text;
    };
    const std::vector<Case> cases{
        {"选择关卡界面", std::nullopt, 4, R"({"button_id":"start","pos":9,"area_id":"选择关卡界面"})"},
        {"选择关卡界面", "", 4, R"({"button_id":"start","pos":9,"area_id":"选择关卡界面"})"},
        {"剧院界面", "Theater_12", 0, R"({"button_id":"start","pos":0,"area_id":"剧院界面","scene_id":"Theater_12"})"},
        {std::nullopt, "Level_3", 3, R"({"button_id":"start","pos":3,"area_id":null,"scene_id":"Level_3"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        track->SetZorvikGlobalArgs(c.area, c.scene, c.pos);
        // A caller's own context keys keep their places and are overwritten.
        TrackParameters parameters{{"button_id", "start"}, {"pos", 9}, {"area_id", "mine"}};
        track->ZorvikEvent("button_click", parameters);
        EXPECT_EQ(Sent(), (std::vector<TrackedEvent>{{"ZK", "button_click", c.text}}));
    }
}

// Floats must be written with their own shortest digits. If 12.3f were first widened to double,
// the text would read 12.300000190734863. The value 1 << 40 does not fit in 32 bits and so shows
// that long integers are not cut. Context keys the caller lacks are appended in the order area,
// scene, position.
TEST_F(TrackTest, ZorvikParametersKeepTheirTypes) {
    track->setup = true;
    track->area_id = "消消乐关卡界面";
    track->scene_id = "Elimination_1";
    track->pos = 1;
    TrackParameters parameters{{"time_cost", 12.3f},
                               {"ratio", 0.1f},
                               {"exact", 0.1},
                               {"big", std::int64_t{1} << 40},
                               {"isReward", false},
                               {"note", nullptr},
                               {"flags", engine::Json::parse(R"({"bulbs":2})")}};
    track->ZorvikEvent("progre_completed", parameters);
    EXPECT_EQ(
        Sent(),
        (std::vector<TrackedEvent>{
            {"ZK", "progre_completed",
             R"({"time_cost":12.3,"ratio":0.1,"exact":0.1,"big":1099511627776,"isReward":false,)"
             R"("note":null,"flags":{"bulbs":2},"area_id":"消消乐关卡界面","scene_id":"Elimination_1","pos":1})"}}));
}

// Keys must match the table exactly, including case, and one that is not in the table is dropped
// without a warning. Consent is refused at the start to show that neither service depends on it.
// The FIREBASE name goes out without the dot, so "0.05" ends up as "005".
TEST_F(TrackTest, AttributionAndFirebaseEventsSendOnlyTabledKeys) {
    track->setup = true;
    Privacy(false);
    track->AdjustEvent("pass_game_2");
    track->AdjustEvent("PASS_GAME_1");
    track->AdjustEvent("pass_game_1");
    track->FirebaseEvent("Total_Ads_Revenue_0.05");
    track->FirebaseEvent("total_ads_revenue_0.05");
    EXPECT_EQ(Sent(), (std::vector<TrackedEvent>{{"ADJUST", "rz6naw", ""}, {"FIREBASE", "Total_Ads_Revenue_005", ""}}));
    EXPECT_TRUE(Warnings().empty());
}

// Every milestone the game reports to the attribution service.
const char* const ADJUST_KEYS[] = {
    "interstitial",
    "banner",
    "video",
    "first_story",
    "first_theater",
    "first_difference",
    "first_elimination",
    "first_casual_elimination",
    "pass_game_1",
    "pass_game_3",
    "pass_game_5",
    "pass_game_7",
    "pass_game_10",
    "pass_game_12",
    "pass_game_15",
    "pass_game_20",
    "pass_game_25",
    "pass_game_30",
    "pass_game_35",
    "pass_game_40",
    "pass_game_50",
    "pass_game_60",
    "pass_game_100",
    "pass_game_144",
    "pass_game_200",
    "pass_game_last",
    "pass_all_level_20",
    "pass_all_level_25",
    "pass_all_level_30",
    "pass_all_level_40",
    "pass_all_level_45",
    "pass_all_level_50",
    "pass_all_level_100",
    "pass_all_level_150",
    "pass_all_level_250",
    "pass_story_pet_0_1",
    "pass_story_pet_0_3",
    "pass_story_pet_0_4",
    "pass_story_pet_0_5",
    "pass_story_pet_0_8",
    "pass_story_pet_0_10",
    "pass_story_pet_0_15",
    "pass_story_pet_0_20",
    "pass_story_pet_1_1",
    "pass_story_pet_1_10",
    "pass_story_pet_1_20",
    "pass_story_pet_2_1",
    "pass_story_last",
    "pass_theater_1",
    "pass_theater_12",
    "pass_theater_last",
    "pass_difference_1",
    "pass_difference_2",
    "pass_difference_3",
    "pass_difference_6",
    "pass_difference_10",
    "pass_difference_15",
    "pass_difference_35",
    "pass_difference_40",
    "pass_difference_last",
    "pass_elimination_1",
    "pass_elimination_2",
    "pass_elimination_last",
    "pass_casual_elimination_1",
    "pass_casual_elimination_3",
    "pass_casual_elimination_5",
    "pass_casual_elimination_10",
    "pass_casual_elimination_20",
    "pass_casual_elimination_30",
    "pass_casual_elimination_50",
    "pass_casual_elimination_last",
    "unlock_game_10",
    "unlock_game_20",
    "unlock_game_30",
    "unlock_elimination",
    "retain_time_1_day",
    "retain_time_3_day",
    "video_3",
    "video_4",
    "video_5",
    "video_6",
    "video_8",
    "video_10",
    "video_13",
    "video_15",
    "video_20",
    "video_loop_5",
    "video_loop_10",
    "total_ad_revenue_0.01",
    "total_ad_revenue_0.02",
    "total_ad_revenue_0.03",
    "total_ad_revenue_0.04",
    "total_ad_revenue_0.05",
    "total_ad_revenue_0.07",
    "total_ad_revenue_0.1",
    "total_ad_revenue_0.2",
    "total_ad_revenue_0.3",
    "total_ad_revenue_0.4",
    "total_ad_revenue_0.5",
    "total_ad_revenue_0.6",
    "total_ad_revenue_0.7",
    "48hour_ad_revenue_0.4",
    "48hour_ad_revenue_0.5",
};

// Looks up each listed milestone and checks the form of its token: six characters, lower-case
// letters or digits. A key added to the list needs its own token in the tracker's table and a
// higher count below.
TEST_F(TrackTest, TokenTableHasADistinctTokenForEveryMilestone) {
    std::set<std::string> tokens;
    for (const char* key : ADJUST_KEYS) {
        SCOPED_TRACE(key);
        const std::string* token = Track::GetAdjustEventId(key);
        // A null result means the key is not in the table; the test stops there because the next
        // lines dereference the pointer.
        ASSERT_NE(token, nullptr);
        EXPECT_EQ(token->size(), 6u);
        EXPECT_EQ(token->find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
        tokens.insert(*token);
    }
    // The set drops duplicates, so two milestones sharing a token would make it smaller than the
    // list.
    EXPECT_EQ(tokens.size(), std::size(ADJUST_KEYS));
    // Fixes the length of the list itself, so a milestone deleted from it by accident is noticed.
    EXPECT_EQ(std::size(ADJUST_KEYS), 103u);
    // The checks above would still pass if two tokens were swapped, so these pairs tie particular
    // keys to their tokens.
    const std::vector<std::pair<const char*, const char*>> given{
        {"interstitial", "hb5dky"},         {"banner", "bt9rwa"},      {"video", "gs3zuw"},
        {"video_loop_5", "nf2wuy"},         {"pass_game_1", "rz6naw"}, {"retain_time_1_day", "om8dil"},
        {"total_ad_revenue_0.01", "jy6bur"}};
    for (const auto& [key, token] : given) EXPECT_EQ(*Track::GetAdjustEventId(key), token) << key;
    // Removing the dot keeps 0.01 and 0.1 apart, as 001 and 01.
    EXPECT_EQ(*Track::GetFirebaseEventId("Total_Ads_Revenue_0.01"), "Total_Ads_Revenue_001");
    EXPECT_EQ(*Track::GetFirebaseEventId("Total_Ads_Revenue_0.1"), "Total_Ads_Revenue_01");
}

// In the editor the calls are silent no-ops, even Setup(), in contrast to the refusal before setup
// on a device, which warns.
TEST_F(TrackTest, OffTheDeviceNothingIsSentAndNothingComplains) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Editor);
    track->Setup();
    track->Event("level_start", {"1"});
    track->ZorvikEvent("progre_start", TrackParameters{});
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Warnings().empty());
}

}  // namespace track_test
