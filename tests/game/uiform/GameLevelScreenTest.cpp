// The main-line play screen on its real template, hosting the fixture main line of
// tests/fixtures/playscreen (three small levels: a wrong-tap background and one or two goal
// buttons each), played through injected touches. The popups it opens are recorders that
// keep their open argument, so a test can act as the popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "device/Phone.h"
#include "device/sdk/Sdk.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/Ad/AdManager.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Game/Level/GameLevelManager.h"
#include "game/Scripts/OnDemand/OnDemandManager.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/GameLevel/UIFormGameLevelLogic.h"
#include "game/Scripts/UIForm/Popup/UIFormAdditionalRewardsLogic.h"
#include "game/Scripts/UIForm/UIFormMessageLogic.h"
#include "game/Scripts/UIForm/UIFormPlaceholderLogic.h"
#include "game/tools/DelayGame.h"
#include "tests/support/GameAssets.h"
#include "tests/support/PhoneTest.h"

namespace game_level_screen_test {

using Lines = std::vector<std::string>;
using Tallmoor::GameLevel;
using Tallmoor::GameLevelManager;
using Tallmoor::PlayerPrefs;
using Tallmoor::ProjectSetting;
using Tallmoor::UIFormGameLevelLogic;

// A popup that keeps what it was opened with, by form name.
class PopupRecorder : public Tallmoor::UIFormPlaceholderLogic {
    ENGINE_OBJECT(PopupRecorder, Tallmoor::UIFormPlaceholderLogic)
public:
    // Static, because the forms are created from templates and a test has no handle on the
    // instance. It keeps the latest argument for a form name, so count() tells whether a form was
    // opened, not how often. An entry stays after the form closes and has to be cleared by the
    // test.
    static inline std::map<std::string, std::any> opened;
    static void Bind(engine::TypeBuilder<PopupRecorder>&) {}

protected:
    void OnOpen(const std::any& userData) override {
        UIFormPlaceholderLogic::OnOpen(userData);
        opened[UIFormName()] = userData;
    }
};

// The registered name is what a template gives as the component type to get a recorder in place of
// a real popup.
ENGINE_REGISTER(PopupRecorder, "Test.PopupRecorder")

// Events that reached the SDK as "key {parameters}", without the page events and "day".
Lines Sent(const std::string& only = "") {
    Lines lines;
    for (const device::TrackedEvent& e : device::Sdk::TrackedEvents()) {
        // An empty filter lets through everything but the page events; otherwise the key must
        // match exactly.
        if (e.key == "all_page" || (!only.empty() && e.key != only)) continue;
        std::string line = e.key;
        if (!e.parameters.empty()) {
            // The ordered variant keeps the keys in the order they were sent, so that the dumped
            // text can be compared with a literal such as rewarded_position
            // {"type":"game_tips","level":"1"}.
            nlohmann::ordered_json p = nlohmann::ordered_json::parse(e.parameters);
            p.erase("day");
            // These three fields are removed like the day, so the expected lines need not spell
            // them out.
            p.erase("area_id");
            p.erase("scene_id");
            p.erase("pos");
            line += " " + p.dump();
        }
        lines.push_back(line);
    }
    return lines;
}

// Starts levels through the manager and reads back the screen and the level it hosts. Start opens
// a level and clears the tracked events, the tap helpers play it, and PassHosted finishes it up to
// the pass bar. Popups opened on the way end up in PopupRecorder, from which Argument gives a test
// the continuation to call.
class GameLevelScreenTest : public testing_support::PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        // The fixture directory comes first in the list and the game's own roots follow, since the
        // screen and its parts still load from those.
        std::vector<std::filesystem::path> roots{std::filesystem::path(TALLMOOR_SOURCE_DIR) /
                                                 "tests/fixtures/playscreen"};
        for (auto& root : testing_support::GameAssetRoots()) roots.push_back(root);
        engine::AssetDatabase::SetRoots(roots);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // form groups.
        ASSERT_NE(Tallmoor::UIFormHelper::CreateGroups(), nullptr);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // Sets the flag directly instead of running the tracker's own setup.
        Tallmoor::Track::Inst()->setup = true;
        PlayerPrefs::PRIVACY->Value(true);
        // Fixed texts let the tests compare whole strings. The typing test also relies on the hint
        // having exactly 20 characters.
        for (auto [key, text] :
             std::vector<std::pair<const char*, const char*>>{{"UIForm.GameLevel.LevelTitle", "Level {0}"},
                                                              {"Message.NoLight", "No bulbs"},
                                                              {"Message.PassAllLevel", "All passed"},
                                                              {"Message.GiftCooldown", "Gift in {0}s"},
                                                              {"GameLevelTips.1", "Tap both blue tiles."}}) {
            framework::Localization::AddRawString(key, text);
        }
        PopupRecorder::opened.clear();
        Tallmoor::DelayGame::Inst();
        // Setup comes last, once the asset roots, form groups and texts are in place.
        manager = GameLevelManager::Inst();
        manager->Setup();
    }
    void TearDown() override {
        // The recorded arguments can hold callbacks into the screen, so they are dropped before
        // the base class takes the world down.
        PopupRecorder::opened.clear();
        PhoneTest::TearDown();
    }

    // The screen may be null if the form did not open. A level that does not start is recorded as
    // a failure, but the test goes on.
    UIFormGameLevelLogic* Start(int index) {
        EXPECT_TRUE(manager->StartLevel(index));
        Frames(3);
        // Clears what starting the level has sent, so that Sent() reports what the test does
        // afterwards.
        device::Sdk::ClearTrackedEvents();
        return Screen();
    }
    static UIFormGameLevelLogic* Screen() { return Tallmoor::UIFormHelper::GetUIFormLogic<UIFormGameLevelLogic>(); }
    // Null has two meanings here: the screen is not open, or it is open and hosts no level. Tests
    // that need the difference ask Screen() as well.
    static GameLevel* Hosted() { return Screen() ? Screen()->gameLevel.Get() : nullptr; }

    // A touch pressed and released on the centre of the object, one frame each.
    void Tap(engine::Component* target) {
        ASSERT_NE(target, nullptr);
        // The position is read once, so press and release hit the same point even when the press
        // moves or destroys the target.
        const engine::Vector3 p = target->transform()->position();
        engine::Input::TouchDown(0, {p.x, p.y});
        Frames(1);
        engine::Input::TouchUp(0, {p.x, p.y});
        Frames(1);
        // Forms a tap opens land in the next frames.
        Frames(2);
    }
    void TapChild(const std::string& name) {
        GameLevel* level = Hosted();
        ASSERT_NE(level, nullptr);
        engine::Transform* child = level->transform()->Find(name);
        ASSERT_NE(child, nullptr) << name;
        Tap(child);
    }
    // Passes the hosted level by its goal buttons and waits for the next bar.
    void PassHosted() {
        // The count is taken before the first tap, since that tap may already change the list or
        // pass the level. A level with one goal must not be asked for goal_b, which it may not
        // have.
        const std::size_t goals = Hosted()->containsList.size();
        TapChild("goal_a");
        if (goals > 1) TapChild("goal_b");
        // One long frame carries game time just past the delay; the short frame after it lets the
        // screen react and put up the bar.
        Frames(1, GameLevel::NEXT_BUTTON_DELAY + 0.01f);
        Frames(1);
    }
    template <class T>
    static std::function<T> Argument(const std::string& form) {
        const auto found = PopupRecorder::opened.find(form);
        if (found == PopupRecorder::opened.end()) return {};
        // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must
        // match exactly: a form opened with a pair of a string and a callback yields an empty
        // function for Argument<void()>, the same as a form that was never opened.
        const auto* action = std::any_cast<std::function<T>>(&found->second);
        return action ? *action : std::function<T>();
    }

    GameLevelManager* manager = nullptr;
};

TEST_F(GameLevelScreenTest, PlaysTheFixtureMainLineToTheAllPassedPage) {
    UIFormGameLevelLogic* screen = Start(1);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(Hosted(), nullptr);
    EXPECT_EQ(Hosted()->index, 1);
    EXPECT_EQ(screen->txt_levelDesc->path(), "GameLevelDesc.1");

    TapChild("wrong");
    EXPECT_TRUE(screen->img_no->gameObject()->activeSelf()) << "cross mark";
    EXPECT_EQ(screen->intervalTips, 1);

    TapChild("goal_a");
    EXPECT_TRUE(screen->img_yes->gameObject()->activeSelf()) << "tick mark";
    // Drops the events of the first goal, so the completed event counted below belongs to the goal
    // that passes the level.
    device::Sdk::ClearTrackedEvents();
    TapChild("goal_b");
    const Lines completed = Sent("progre_completed");
    ASSERT_EQ(completed.size(), 1u);
    // The flags are JSON text inside a JSON string, so in the dumped line their quotes and line
    // breaks appear escaped. The raw literal has to contain those backslashes as they stand.
    EXPECT_NE(
        completed[0].find(
            R"("flags":"{\n  \"bulbs\": 0,\n  \"isTips\": false,\n  \"isSkip\": false,\n  \"isReward\": false\n}")"),
        std::string::npos)
        << completed[0];

    // The next bar waits 0.654321 s of game time after the pass.
    Frames(1, 0.6f);
    // 0.6 s is still short of the delay, so the level takes input. The next 0.06 s makes 0.66 s,
    // which is past 0.654321.
    EXPECT_TRUE(screen->group_level->blocksRaycasts());
    Frames(1, 0.06f);
    Frames(1);
    EXPECT_FALSE(screen->group_level->blocksRaycasts()) << "the passed level takes no input";
    // The bar may still be rising or already be up by now, so either a playing clip or a nearly
    // full alpha is accepted.
    EXPECT_TRUE(screen->anim_passList->IsPlaying(UIFormGameLevelLogic::BOTTOM_UP) ||
                screen->anim_passList->gameObject()->GetComponent<engine::CanvasGroup>()->alpha() > 0.99f);

    // Kept for comparing addresses only; the instance is destroyed further down, so it must not be
    // dereferenced.
    GameLevel* first = Hosted();
    Tap(screen->btn_next.Get());
    ASSERT_NE(Hosted(), nullptr);
    EXPECT_NE(Hosted(), first);
    EXPECT_EQ(Hosted()->index, 2);
    ASSERT_TRUE(screen->lastLevel) << "the passed level slides out";
    EXPECT_TRUE(screen->levelContainer->isPlaying()) << "the new level slides in";
    EXPECT_EQ(screen->lastLevel->transform()->parent(), screen->lastLevelContainer->transform());
    EXPECT_TRUE(screen->group_level->blocksRaycasts());
    // The count of wrong attempts starts again with the new level.
    EXPECT_EQ(screen->intervalTips, 0);
    // One second in a single frame ends the slide; the following frame lets the outgoing instance
    // go, which clears the lastLevel handle.
    Frames(1, 1.0f);
    Frames(1);
    EXPECT_FALSE(screen->lastLevel) << "gone 1 s later";

    PassHosted();
    Tap(screen->btn_next.Get());
    EXPECT_EQ(Hosted()->index, 3);
    PassHosted();
    Tap(screen->btn_next.Get());
    // There is no level after the third, so the last tap on Next leaves the screen open without a
    // hosted level.
    EXPECT_EQ(Hosted(), nullptr);
    EXPECT_TRUE(screen->group_passAll->gameObject()->activeSelf()) << "all-passed page";
    EXPECT_EQ(PlayerPrefs::GAME_LEVEL_PROGRESS->Value(), 3);
    EXPECT_TRUE(log.Contains(UIFormGameLevelLogic::NO_LEVEL));
}

TEST_F(GameLevelScreenTest, ThirdWrongAttemptPulsesTheHintAndAReusedFormStillCounts) {
    UIFormGameLevelLogic* screen = Start(1);
    TapChild("wrong");
    TapChild("wrong");
    // Two wrong attempts are not enough; the third one starts the pulse.
    EXPECT_FALSE(screen->tipsAnim->isPlaying());
    TapChild("wrong");
    EXPECT_TRUE(screen->tipsAnim->isPlaying()) << "third wrong attempt";
    EXPECT_EQ(screen->intervalTips, 3);

    Tallmoor::UIFormHelper::CloseUIForm<UIFormGameLevelLogic>();
    Frames(2);
    UIFormGameLevelLogic* again = Start(1);
    ASSERT_NE(again, nullptr);
    // The same address shows that closing the form did not destroy it, so state and listeners from
    // the first use could have carried over.
    EXPECT_EQ(again, screen) << "the pooled instance";
    TapChild("wrong");
    // 1 rules out two faults of reuse: a count that goes on from 3, and a tap handler attached
    // twice that would give 2.
    EXPECT_EQ(again->intervalTips, 1) << "counted once, after reuse";
}

TEST_F(GameLevelScreenTest, HintPurchaseRestartsTheLevelAndTypesTheText) {
    UIFormGameLevelLogic* screen = Start(1);
    // The hint costs 10, so 9 is one short.
    PlayerPrefs::LIGHT->Value(9);
    Tap(screen->btn_tips.Get());
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 9) << "nothing charged";
    // Argument gives a callable function only if the form was opened with a std::function<void()>,
    // so this checks the opening and its argument together.
    EXPECT_TRUE(Argument<void()>("UIForm_Shop")) << "the shop opens with a continuation";
    EXPECT_FALSE(Hosted()->tips);

    PlayerPrefs::LIGHT->Value(10);
    // The purchase replaces the level instance, so the old address is kept to show that Hosted()
    // has changed.
    GameLevel* before = Hosted();
    Tap(screen->btn_tips.Get());
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 0);
    EXPECT_NE(Hosted(), before) << "the level restarts";
    EXPECT_TRUE(Hosted()->tips);
    EXPECT_EQ(screen->trackBulbs, 10);
    // The paid hint is remembered by the level's name, not by its index.
    EXPECT_EQ(PlayerPrefs::GAME_LEVEL_TIPS->Value(), (std::vector<std::string>{"GameLevel_One"}));
    EXPECT_TRUE(screen->gestureTips.empty());
    Frames(1, 0.5f);
    Frames(1);
    EXPECT_EQ(screen->gestureTips.size(), 1u) << "the first hint 0.5 s later";
    EXPECT_FALSE(screen->tipsText.canvasGroup->gameObject()->activeSelf());
    Frames(1, 1.25f);
    ASSERT_TRUE(screen->tipsText.canvasGroup->gameObject()->activeSelf()) << "the text 1.25 s after that";
    // The part not yet typed stays in the text inside a colour tag, so at the start the tag
    // encloses the whole sentence.
    EXPECT_EQ(screen->tipsText.text->text(), "<color=#FFFFFF>Tap both blue tiles.</color>") << "nothing typed yet";
    // 20 characters type in 1.5 s (75 steps): after 0.5 s, 20 * 0.5 / 1.5 rounds to 7.
    Frames(25, 0.02f);
    EXPECT_EQ(screen->tipsText.text->text(), "Tap bot<color=#FFFFFF>h blue tiles.</color>");
    // 25 and 45 steps make 70 of 75, or 1.4 s: 20 * 1.4 / 1.5 rounds to 19, one character short.
    Frames(45, 0.02f);
    EXPECT_NE(screen->tipsText.text->text(), "Tap both blue tiles.") << "still typing";
    // Step 76 is past the end at 75, and the colour tag is gone with the last character.
    Frames(6, 0.02f);
    EXPECT_EQ(screen->tipsText.text->text(), "Tap both blue tiles.");
    EXPECT_FLOAT_EQ(screen->tipsText.canvasGroup->alpha(), 1.0f);
    // 150 steps of 0.02 s are the 3 s of the hold.
    Frames(150, 0.02f);
    EXPECT_FLOAT_EQ(screen->tipsText.canvasGroup->alpha(), 1.0f) << "held 3 s";
    // At 3 per second the fade from 1 to 0 takes a third of a second, about 17 steps, so 20 steps
    // cover it.
    Frames(20, 0.02f);
    EXPECT_FLOAT_EQ(screen->tipsText.canvasGroup->alpha(), 0.0f) << "faded at 3 per second";

    // Replaying the hint is free and keeps hint mode.
    Tap(screen->btn_tips.Get());
    // The balance was already 0 before this tap. A second charge could not have been paid, yet the
    // restarted level is in hint mode.
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 0);
    EXPECT_TRUE(Hosted()->tips);

    // The shop's reward is reported, and buys nothing by itself.
    device::Sdk::ClearTrackedEvents();
    screen->VideoResult("tips");
    EXPECT_EQ(Sent("rewarded_position"), (Lines{R"(rewarded_position {"type":"game_tips","level":"1"})"}));
}

TEST_F(GameLevelScreenTest, TutorialHintIsFreeAndItsGestureGoes) {
    UIFormGameLevelLogic* screen = Start(2);
    ASSERT_TRUE(screen->tipsGestureAnim->gameObject()->activeSelf()) << "origin 2 shows the gesture";
    // With no bulbs at all, a hint that cost anything could not be bought, so hint mode below
    // proves it free.
    PlayerPrefs::LIGHT->Value(0);
    Tap(screen->btn_tips.Get());
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 0);
    EXPECT_TRUE(Hosted()->tips);
    // The recorder was cleared in SetUp and nothing has opened the shop since, so the function is
    // empty.
    EXPECT_FALSE(Argument<void()>("UIForm_Shop"));
    Frames(1, 0.5f);
    Frames(1);
    EXPECT_FALSE(screen->tipsGestureAnim->gameObject()->activeSelf());
}

TEST_F(GameLevelScreenTest, SkipWithBulbsMovesOnAtOnce) {
    UIFormGameLevelLogic* screen = Start(1);
    // Exactly the price of a skip, the smallest balance that opens the skip popup instead of the
    // shop.
    PlayerPrefs::LIGHT->Value(ProjectSetting::LIGHT_VALUE_SKIP->Value());
    Tap(screen->btn_skip.Get());
    // The recorder stands in for the popup, so the test calls the continuation itself, as the
    // popup's confirmation would.
    std::function<void()> skip = Argument<void()>("UIForm_Skip");
    ASSERT_TRUE(skip);
    device::Sdk::ClearTrackedEvents();
    skip();
    EXPECT_EQ(Hosted()->index, 2) << "no next bar, no slide";
    const Lines completed = Sent("progre_completed");
    ASSERT_EQ(completed.size(), 1u);
    // The flags are nested JSON text, so the literal has to match the escaped quotes.
    EXPECT_NE(completed[0].find(R"(\"isSkip\": true)"), std::string::npos);
    EXPECT_EQ(screen->trackBulbs, ProjectSetting::LIGHT_VALUE_SKIP->Value()) << "added after the next open";

    PlayerPrefs::LIGHT->Value(0);
    // With nothing left to pay with, the same button leads to the shop.
    Tap(screen->btn_skip.Get());
    EXPECT_TRUE(Argument<void()>("UIForm_Shop"));
}

TEST_F(GameLevelScreenTest, ResetRestartsAndExitLeavesTheScreenEmpty) {
    UIFormGameLevelLogic* screen = Start(1);
    // One of the two goals is found, so that the reset has progress to throw away.
    TapChild("goal_a");
    GameLevel* before = Hosted();
    Tap(screen->btn_reset.Get());
    ASSERT_NE(Hosted(), nullptr);
    EXPECT_NE(Hosted(), before);
    // Both goals are open again in the new instance.
    EXPECT_EQ(Hosted()->containsList.size(), 2u) << "progress inside the level is lost";

    PlayerPrefs::STARTUP_COUNT->Value(2);
    manager->ExitLevel();
    Frames(1);
    EXPECT_EQ(Hosted(), nullptr);
    EXPECT_NE(PopupRecorder::opened.count("UIForm_Navigation"), 0u);
    EXPECT_EQ(Sent("progre_exit").size(), 1u);
}

TEST_F(GameLevelScreenTest, FifthNextTapOpensTheExtraRewardAndMovesOnWhenItCloses) {
    UIFormGameLevelLogic* screen = Start(1);
    // The tap counts below are written for an interval of 5. If the setting changes, the test
    // stops here rather than failing somewhere in the loop.
    ASSERT_EQ(ProjectSetting::ADDITIONAL_REWARDS_INTERVAL->Value(), 5);
    // Taps 1 to 3 play the main line through to the all-passed page; 4 moves on from level 1.
    for (int tap = 1; tap <= 4; ++tap) {
        // After the third tap the main line is finished and no level is hosted, so the fourth
        // round has to start level 1 again.
        if (!Hosted()) Start(1);
        PassHosted();
        Tap(screen->btn_next.Get());
        EXPECT_EQ(PopupRecorder::opened.count(Tallmoor::UIFormAdditionalRewardsLogic::FORM), 0u) << "tap " << tap;
    }
    ASSERT_EQ(Hosted()->index, 2);
    PassHosted();
    Tap(screen->btn_next.Get());
    // The level is already passed, but the move is held back until the popup's continuation runs.
    EXPECT_EQ(Hosted()->index, 2) << "the fifth tap waits for the popup";
    EXPECT_NE(PopupRecorder::opened.count(Tallmoor::UIFormAdditionalRewardsLogic::FORM), 0u);
    // A recorder was opened in place of the real popup, so the continuation that its close would
    // run is called directly.
    Tallmoor::UIFormAdditionalRewardsLogic::Continue();
    ASSERT_NE(Hosted(), nullptr);
    EXPECT_EQ(Hosted()->index, 3) << "moves on when the popup closes";
    EXPECT_FALSE(screen->lastLevel) << "the outgoing instance, held by both handles, is gone";
}

TEST_F(GameLevelScreenTest, NextLevelInAMissingPackKeepsThePassBar) {
    device::PhoneScript script;
    // No pack is on the phone, and a download stops at 10 percent and never finishes, so the wait
    // for a pack cannot end during the test.
    for (auto& [name, pack] : script.assetPacks.packs) {
        pack.present = false;
        pack.download.progress = {0.1f};
        pack.download.finishes = false;
    }
    device::Phone::Install(script);
    // Setup runs after the script is installed, so that the manager sees these packs and not the
    // default ones.
    Tallmoor::OnDemandManager::Inst()->Setup();
    UIFormGameLevelLogic* screen = Start(1);
    // The level after this one lives in a pack that is not on the phone.
    auto packed = std::make_shared<Tallmoor::GameLevelData>(
        "Assets/ResourcesBundle/Prefabs/GameLevel/GameLevel_51.prefab", "GameLevel_51", false, 51);
    // The packed level takes the second place of the main line. levelList counts from 0, so that
    // is entry 1, while the display index is 2.
    packed->DisplayIndex(2);
    manager->levelList[1] = packed;
    PassHosted();
    Tap(screen->btn_next.Get());
    EXPECT_EQ(Hosted()->index, 1) << "stays on the passed level";
    EXPECT_TRUE(screen->btn_next->interactable()) << "the player may tap again later";
    EXPECT_FALSE(screen->group_level->blocksRaycasts()) << "still the pass bar";
    EXPECT_FALSE(screen->anim_passList->IsPlaying(UIFormGameLevelLogic::BOTTOM_DOWN)) << "the bar does not go down";
}

TEST_F(GameLevelScreenTest, LevelIgnoreCheckReadsTheLastHostedIndexAfterTheLevelIsGone) {
    Tallmoor::AdManager* ads = Tallmoor::AdManager::Inst();
    UIFormGameLevelLogic* screen = Start(1);
    // The check is looked up by its key among the conditions the screen has registered with the ad
    // manager.
    const auto found =
        std::find_if(ads->readyInterstitialDic.begin(), ads->readyInterstitialDic.end(),
                     [](const auto& entry) { return entry.first == UIFormGameLevelLogic::IGNORE_CHECK; });
    ASSERT_NE(found, ads->readyInterstitialDic.end());
    // Copied out of the container, so it can still be called after the level has been left,
    // whatever happens to the entry.
    const auto check = found->second;
    PlayerPrefs::GAME_LEVEL_IGNORE_LIST->Value() = {1};
    // The flag is set by hand in place of a real rating. With level 1 listed, the check is true
    // while nothing was rated and false once it was.
    screen->userThisTimeEvaluation = false;
    EXPECT_TRUE(check()) << "no rating asked after this level";
    screen->userThisTimeEvaluation = true;
    EXPECT_FALSE(check()) << "rated after a listed level";
    PlayerPrefs::STARTUP_COUNT->Value(2);
    manager->ExitLevel();
    Frames(2);
    ASSERT_EQ(Hosted(), nullptr);
    EXPECT_FALSE(check()) << "the level is gone; its display index is remembered";
    PlayerPrefs::GAME_LEVEL_IGNORE_LIST->Value() = {2};
    // The rating flag is still set, but the remembered index 1 is no longer in the list, so the
    // check passes again. A forgotten index could not give both this result and the one before it.
    EXPECT_TRUE(check());
}

TEST_F(GameLevelScreenTest, ModePromptWaitsAndOpensOnce) {
    // The prompt is set to level 2, the level started next.
    ProjectSetting::NOTIFICATION_STORY->Value(2);
    Start(2);
    Frames(3);
    const auto found = PopupRecorder::opened.find("UIForm_Notification");
    ASSERT_NE(found, PopupRecorder::opened.end());
    // The argument is a pair of the mode's name and the callback to run. The cast needs exactly
    // this type and gives null otherwise.
    const auto* prompt = std::any_cast<std::pair<std::string, std::function<void()>>>(&found->second);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->first, "story");
    device::Sdk::ClearTrackedEvents();
    // Calls the callback as the popup's button would, which sends the click event checked below.
    prompt->second();
    EXPECT_EQ(Sent("button_click"), (Lines{R"(button_click {"button_id":"前往故事书"})"}));
}

TEST_F(GameLevelScreenTest, GiftCountsDownWhileUncoveredAndEmptiesItsRing) {
    PlayerPrefs::GIFT_TIME->Value(0);
    PlayerPrefs::GIFT_COOLDOWN->Value(2.0f);
    UIFormGameLevelLogic* screen = Start(1);
    Tap(screen->btn_reward.Get());
    // Almost the whole 2 s are left, so the tap must not open the gift form.
    EXPECT_EQ(PopupRecorder::opened.count("UIForm_Gift"), 0u) << "cooling down: a toast";
    // 60 frames of 1/30 s are 2 s, and the tap's own frames come on top. The value is still
    // exactly 0 afterwards, so the countdown stops there and does not go negative.
    Frames(60, 1.0f / 30);
    EXPECT_FLOAT_EQ(PlayerPrefs::GIFT_COOLDOWN->Value(), 0.0f);
    EXPECT_EQ(screen->txt_gift_cooldown->text(), "0s");
    Tap(screen->btn_reward.Get());
    EXPECT_NE(PopupRecorder::opened.count("UIForm_Gift"), 0u);

    // A zero cool-down setting empties the ring instead of dividing by zero.
    ProjectSetting::GIFT_COOLDOWN->Value(0);
    // One second remains against a setting of 0, so the share for the ring would be 1 / 0 if it
    // were computed as usual.
    PlayerPrefs::GIFT_COOLDOWN->Value(1.0f);
    Frames(1, 0.5f);
    // The ring's image sits two levels above the countdown text in the template. Moving the text
    // there breaks this lookup.
    auto* ring = screen->txt_gift_cooldown->transform()->parent()->parent()->GetComponent<engine::Image>();
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.0f);
}

TEST_F(GameLevelScreenTest, CoverStopsTheClockAndLeavesHintModeWithoutAReset) {
    UIFormGameLevelLogic* screen = Start(1);
    // Hint mode is switched on directly, without a purchase, so the level is not restarted and the
    // address taken next stays valid.
    Hosted()->tips = true;
    GameLevel* hosted = Hosted();
    const float before = screen->trackTime;
    Frames(10, 0.1f);
    // Ten steps of 0.1 s add up to 1 s; the tolerance takes in the rounding of the repeated float
    // additions.
    EXPECT_NEAR(screen->trackTime - before, 1.0f, 1e-3f) << "game time with the screen uncovered";

    // Another Base form covers the screen.
    Tap(screen->btn_story.Get());
    ASSERT_NE(PopupRecorder::opened.count("UIForm_StoryList"), 0u);
    EXPECT_TRUE(screen->isCover);
    EXPECT_EQ(Hosted(), hosted) << "the hosted level stays";
    EXPECT_FALSE(Hosted()->tips) << "hint mode ends";
    const float covered = screen->trackTime;
    // Read after the screen is covered, so that time spent by the opening tap is not counted
    // against it.
    const float gift = PlayerPrefs::GIFT_COOLDOWN->Value();
    Frames(10, 0.1f);
    EXPECT_FLOAT_EQ(screen->trackTime, covered) << "no play time while covered";
    EXPECT_FLOAT_EQ(PlayerPrefs::GIFT_COOLDOWN->Value(), gift) << "no gift countdown while covered";
    auto* levelRect = dynamic_cast<engine::RectTransform*>(screen->levelContainer->transform());
    // Anchors from (0, 0) to (1, 1) mean that the level container fills its parent again once the
    // screen is covered.
    EXPECT_EQ(levelRect->anchorMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(levelRect->anchorMax(), (engine::Vector2{1, 1}));
}

TEST_F(GameLevelScreenTest, HintCopiesMirrorLeftOfCentreOnlyWhenThereAreSeveral) {
    UIFormGameLevelLogic* screen = Start(1);
    // Builds a click hint at a given distance from the centre: negative x lies to the left,
    // positive x to the right.
    auto hint = [](float x) {
        Tallmoor::ContainsNode::TipsData d;
        d.type = Tallmoor::LevelTipsType::CLICK;
        d.SetPosition({{x, 10}});
        return d;
    };
    auto unclaimed = hint(5);
    unclaimed.type = Tallmoor::LevelTipsType::ZOOM_IN;  // no view serves it
    screen->ShowTips({hint(-100), hint(100), unclaimed});
    // Three hints go in and two copies come out, because the type of the third has no view to show
    // it.
    ASSERT_EQ(screen->gestureTips.size(), 2u);
    EXPECT_LT(screen->gestureTips[0]->transform()->localScale().x, 0) << "left of centre: mirrored";
    EXPECT_GT(screen->gestureTips[1]->transform()->localScale().x, 0);
    // The position that was mirrored above is now shown alone and must keep a positive scale.
    screen->ShowTips({hint(-100)});
    ASSERT_EQ(screen->gestureTips.size(), 1u) << "the earlier copies went";
    EXPECT_GT(screen->gestureTips[0]->transform()->localScale().x, 0) << "a single hint is never mirrored";
    screen->HideTips();
    EXPECT_TRUE(screen->gestureTips.empty());
}

// ---- Decisions ----------------------------------------------------------------------------

TEST_F(GameLevelScreenTest, RatingDecisionTable) {
    // index is the level just passed, progress is how far the player has come, and begin and
    // interval are the remote settings.
    struct Case {
        int index, progress, begin, interval;
        bool prompt;
    };
    // With a positive interval the prompt comes when progress has reached begin and index - begin
    // divides evenly: 15 - 5 is 10 and passes, 6 - 5 is 1 and does not. The remainder keeps the
    // sign of the dividend in C++, so -4 % 2 is 0 while -3 % 2 is -1. Interval 0 must be handled
    // before any division, and -1 is a mode of its own in which progress has to be greater than
    // begin.
    const Case cases[] = {
        {5, 5, 5, 10, true},    // first pass of the first rated level
        {15, 15, 5, 10, true},  // every tenth after it
        {25, 25, 5, 10, true},  //
        {6, 6, 5, 10, false},   //
        {4, 4, 5, 10, false},   // progress not past beginLevel
        {15, 30, 5, 10, true},  // a skipped level replayed later
        {5, 20, 15, 10, true},  // below beginLevel at a multiple of the interval
        {7, 20, 5, 0, false},   // interval 0: only beginLevel
        {5, 5, 5, 0, true},     //
        {7, 20, 5, -1, true},   // interval -1: every level past beginLevel
        {7, 5, 5, -1, false},   //
        {1, 12, 5, 2, true},    // a replay below beginLevel: -4 by 2 leaves 0
        {2, 12, 5, 2, false},   // -3 by 2 leaves -1
        {3, 3, 3, 0, true},     // interval 0 at beginLevel
        {13, 20, 3, 0, false},  // and nowhere else
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "/" << c.progress << " (" << c.begin << "," << c.interval << ")");
        EXPECT_EQ(UIFormGameLevelLogic::ShouldPromptEvaluation(c.index, c.progress, {c.begin, c.interval}), c.prompt);
    }
    // The same numbers gave a prompt in the table; the stored level alone turns the answer round.
    PlayerPrefs::LEVEL_EVALUATION->Value() = {15};
    EXPECT_FALSE(UIFormGameLevelLogic::ShouldPromptEvaluation(15, 15, {5, 10})) << "never twice";
    // Emptied so that the next check depends on the user's rating alone.
    PlayerPrefs::LEVEL_EVALUATION->Value().clear();
    PlayerPrefs::USER_EVALUATION->Value(true);
    EXPECT_FALSE(UIFormGameLevelLogic::ShouldPromptEvaluation(5, 5, {5, 10})) << "already rated";
}

TEST_F(GameLevelScreenTest, RatingPromptOpensOnceAtTheRemoteBeginLevel) {
    device::PhoneScript script;
    // Asks at level 2 and, with interval 0, at no other level.
    script.sdk.onlineParams["EvaluationControl"] = R"({"beginLevel":2,"levelInterval":0})";
    device::Phone::Install(script);
    auto passAndAsked = [&](int index) {
        // The recorder keeps a form's entry after it closes, so without this a prompt from an
        // earlier call would be counted again.
        PopupRecorder::opened.clear();
        UIFormGameLevelLogic* screen = Start(index);
        PassHosted();
        Frames(2);
        const bool asked = PopupRecorder::opened.count("UIForm_Review") > 0;
        // The flag of the screen has to agree with whether the prompt was opened, in both
        // outcomes.
        EXPECT_EQ(screen->userThisTimeEvaluation, asked);
        // Closed so that the prompt is not left over the screen when the next call starts a level.
        Tallmoor::UIFormHelper::CloseUIForm("UIForm_Review");
        Frames(2);
        return asked;
    };
    EXPECT_FALSE(passAndAsked(1));
    EXPECT_TRUE(passAndAsked(2));
    // Only the level that asked is stored. This entry is what silences the second pass of level 2.
    EXPECT_EQ(PlayerPrefs::LEVEL_EVALUATION->Value(), (std::vector<std::int32_t>{2}));
    EXPECT_FALSE(passAndAsked(2)) << "a level asks once";
    EXPECT_FALSE(passAndAsked(3)) << "interval 0 asks only at the begin level";
}

TEST_F(GameLevelScreenTest, EvaluationControlReadsItsOnlineParameter) {
    struct Case {
        const char* text;
        int begin, interval;
        std::size_t warnings;
    };
    // The defaults are 5 and 10, and a field is replaced on its own: beginLevel 15 alone keeps the
    // interval 10. Text that is not JSON, or JSON that is not an object, gives both defaults and
    // one warning. A field of the wrong type or too large for an int, such as 99999999999, falls
    // back without a warning.
    for (const Case& c : {Case{"", 5, 10, 0}, Case{R"({"beginLevel":15})", 15, 10, 0},
                          Case{R"({"beginLevel":3,"levelInterval":-1})", 3, -1, 0}, Case{"{not json", 5, 10, 1},
                          Case{"[1,2]", 5, 10, 1}, Case{R"({"levelInterval":"x"})", 5, 10, 0},
                          Case{R"({"beginLevel":99999999999,"levelInterval":-3000000000})", 5, 10, 0}}) {
        SCOPED_TRACE(c.text);
        // A new script for each case, so that nothing set by the previous one remains.
        device::PhoneScript script;
        script.sdk.onlineParams["EvaluationControl"] = c.text;
        device::Phone::Install(script);
        log.Clear();
        const Tallmoor::EvaluationControlData data = UIFormGameLevelLogic::GetEvaluationControlData();
        EXPECT_EQ(data.beginLevel, c.begin);
        EXPECT_EQ(data.levelInterval, c.interval);
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.warnings);
    }
}

TEST_F(GameLevelScreenTest, ChallengeFailLockSkipsLinesThatAreNotIntegers) {
    struct Case {
        const char* lines;
        int progress, fails;
        bool locked;
        std::size_t warnings;
    };
    // The lock needs a recorded fail and progress that has not gone past the listed numbers: at 25
    // both 10 and 20 are behind the player. In "ten\n20" the first line is skipped and 20 still
    // locks. With no readable line nothing is locked, and two bad lines still give a single
    // warning.
    for (const Case& c :
         {Case{"10\n20", 0, 1, true, 0}, Case{"10\n20", 0, 0, false, 0}, Case{"10\n20", 25, 1, false, 0},
          Case{"ten\n20", 0, 1, true, 1}, Case{"x\ny", 0, 1, false, 1}}) {
        SCOPED_TRACE(c.lines);
        ProjectSetting::LOCK_ELIMINATION->Value() = c.lines;
        PlayerPrefs::CASUAL_ELIMINATION_PROGRESS->Value(c.progress);
        PlayerPrefs::LOCK_ELIMINATION_FAIL->Value(c.fails);
        // Cleared just before the call, so the warnings counted are those of this one decision.
        log.Clear();
        EXPECT_EQ(UIFormGameLevelLogic::EliminationFailLocked(), c.locked);
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.warnings);
    }
}

}  // namespace game_level_screen_test
