// The extra-reward and daily-gift popups on the game's own templates, driven by taps on a
// 1080 x 1920 screen with a fixed local clock.
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "engine/util/TimeZone.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/UIForm/Popup/UIFormAdditionalRewardsLogic.h"
#include "game/Scripts/UIForm/UIFormAdsLogic.h"
#include "game/Scripts/UIForm/UIFormGiftLogic.h"
#include "game/Scripts/UIForm/UIFormMessageLogic.h"
#include "game/Scripts/UIForm/UIFormShopLogic.h"
#include "game/tools/TimeUtil.h"
#include "tests/game/uiform/UIFormFixture.h"

namespace uiform_test {
namespace {

using Tallmoor::PlayerPrefs;
using Tallmoor::ProjectSetting;
using Tallmoor::UIFormAdditionalRewardsLogic;
using Tallmoor::UIFormGiftLogic;

// 2026-03-10 12:00 at UTC+8.
constexpr std::int64_t NOON_MS = 1773115200000;
constexpr std::int64_t HOUR_MS = 3600 * 1000;

// Runs the popups under a clock that the test owns: nowMs is the present moment, and assigning to
// it moves the time. The helpers open a form by name, run enough frames for it to settle and tap
// its buttons by screen position.
class BulbPopupsTest : public UIFormFixture {
protected:
    void SetUp() override {
        UIFormFixture::SetUp();
        // The offset is in minutes, so 480 stands for UTC+8. Fixing it makes local midnight fall
        // at the same instant on any machine.
        engine::TimeZone::SetLocalForTests(engine::TimeZone::Fixed(8 * 60));
        // The lambda reads nowMs at each call, so a later assignment takes effect at once. It
        // captures this, so the clock has to be reset before the fixture is destroyed, which
        // TearDown does.
        engine::Clock::SetForTests([this] { return nowMs; });
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        engine::Screen::SetResolution(1080, 1920);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    void TearDown() override {
        // The base teardown runs while the test clock and time zone are still in place; they are
        // taken away after it.
        UIFormFixture::TearDown();
        engine::Clock::Reset();
        engine::TimeZone::ResetLocalForTests();
    }
    // The ASSERT leaves only this helper, so with an unset button the test continues as if nothing
    // had been tapped.
    void Tap(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        engine::Vector3 corners[4];
        static_cast<engine::RectTransform*>(button->transform())->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle wherever the
        // pivot is: (100, 200) and (300, 260) give (200, 230).
        const engine::Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        engine::Input::TouchDown(0, middle);
        // A frame runs between press and release so that the two are handled as separate steps of
        // one click.
        Frames(1);
        engine::Input::TouchUp(0, middle);
        Frames(1);
    }
    static UIFormGiftLogic* Gift() { return UIFormHelper::GetUIFormLogic<UIFormGiftLogic>(); }
    // Returns null if the form is not there after 20 frames, so callers check the result before
    // they use it.
    UIFormGiftLogic* OpenGift() {
        UIFormHelper::OpenUIForm("UIForm_Gift");
        Frames(20);
        return Gift();
    }
    // Opens the gift, taps it, waits the opening out and closes the popup.
    void Claim() {
        UIFormGiftLogic* gift = OpenGift();
        ASSERT_NE(gift, nullptr);
        Tap(gift->btn_gift);
        // Long enough for the opening to end and the gift to be credited. Closing after 60 frames
        // credits nothing, as GiftOncePerLocalDay shows.
        Frames(130);
        Tap(gift->btn_close_1);
        Frames(20);
        // The form must be gone before the next OpenGift, or that call would find the old one.
        ASSERT_EQ(Gift(), nullptr);
    }

    std::int64_t nowMs = NOON_MS;
};

TEST_F(BulbPopupsTest, ExtraRewardOpensEveryIntervalAndItsCloseContinuesOnce) {
    int continued = 0;
    for (int call = 1; call <= 10; ++call) {
        const bool opened = UIFormAdditionalRewardsLogic::ShowForm([&continued] { ++continued; });
        // The interval is five calls, so calls 5 and 10 open the popup and the other eight return
        // false without running the continuation.
        EXPECT_EQ(opened, call == 5 || call == 10) << "call " << call;
        if (!opened) continue;
        Frames(20);
        auto* popup = UIFormHelper::GetUIFormLogic<UIFormAdditionalRewardsLogic>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->btn_ads.size(), 2u);
        Tap(popup->btn_close);
        // Integer division gives the number of popups closed so far: 5 / 5 is 1 and 10 / 5 is 2.
        EXPECT_EQ(continued, call / 5) << "at once, before the close clip ends";
        Frames(20);
        EXPECT_EQ(UIFormHelper::GetUIFormLogic<UIFormAdditionalRewardsLogic>(), nullptr);
        EXPECT_EQ(continued, call / 5) << "not again when the clip ends";
    }
}

TEST_F(BulbPopupsTest, RewardDrawNeverTakesTheLastValueAndSkipsPartsThatAreNotIntegers) {
    struct Case {
        const char* setting;
        std::set<int> amounts;
        bool warns;
    };
    // This amount is the fallback when the setting holds no usable number, as in "a,b". In " 7 ,
    // x, 9,3" the x is dropped with a warning and the blanks are ignored; of 7, 9 and 3 the last
    // is never drawn. The last is left out by position, not by value: "30,25,25" still gives 25. A
    // single value such as "40" is drawn all the same.
    ProjectSetting::LIGHT_VALUE_ADS->Value(25);
    for (const Case& c : {Case{"10,20,30", {10, 20}, false}, Case{"40", {40}, false}, Case{"30,25,25", {30, 25}, false},
                          Case{" 7 , x, 9,3", {7, 9}, true}, Case{"", {25}, true}, Case{"a,b", {25}, true}}) {
        SCOPED_TRACE(c.setting);
        log.Clear();
        ProjectSetting::LIGHT_ADDITIONAL_REWARDS->Value(std::string(c.setting));
        // The fixed seed makes the 200 draws the same in each run, so comparing the whole set
        // cannot fail by chance.
        engine::Random::InitState(7);
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) seen.insert(UIFormAdditionalRewardsLogic::GetRewardsLight());
        // Equality checks both directions: no amount outside the set was drawn, and each amount in
        // it came up at least once.
        EXPECT_EQ(seen, c.amounts);
        // What counts is whether there was a warning, not how many the 200 draws produced.
        EXPECT_EQ(log.Count(engine::LogType::Warning) > 0, c.warns);
    }
}

TEST_F(BulbPopupsTest, GiftOncePerLocalDay) {
    PlayerPrefs::LIGHT->Value(0);
    UIFormGiftLogic* gift = OpenGift();
    ASSERT_NE(gift, nullptr);
    // The two labels show different amounts. The claims below credit the first of them, 20.
    EXPECT_EQ(gift->txt_receiveValue->text(), "20");
    EXPECT_EQ(gift->txt_rewardValue->text(), "50");
    EXPECT_EQ(gift->ts_state.Current().name, "Receive");
    // Closed before the opening ended: nothing credited, still claimable.
    Tap(gift->btn_gift);
    Frames(60);
    Tap(gift->btn_close_2);
    Frames(20);
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 0);
    EXPECT_TRUE(UIFormGiftLogic::CanReceive());

    Claim();
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 20);
    // The stored time is the clock's present moment as Unix time. nowMs has not moved since the
    // claim, so the two match exactly.
    EXPECT_EQ(PlayerPrefs::GIFT_TIME->Value(), Tallmoor::TimeUtil::ToUnixTime(engine::DateTime::Now()));
    EXPECT_FALSE(UIFormGiftLogic::CanReceive());

    // Twice on one day: cooling, and a tap credits nothing.
    nowMs = NOON_MS + 11 * HOUR_MS + 59 * 60 * 1000;  // 23:59
    // It is 23:59 on the day of the claim, so the popup still opens but starts in its cooling
    // state.
    gift = OpenGift();
    EXPECT_EQ(gift->ts_state.Current().name, "Cooling");
    Tap(gift->btn_gift);
    Frames(130);
    Tap(gift->btn_close_1);
    Frames(20);
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 20);

    // The next local midnight.
    nowMs = NOON_MS + 12 * HOUR_MS;
    // Noon plus 12 hours is 00:00 on the next day. Only 12 hours have passed since the claim, so
    // it is the change of calendar day that counts and not a full 24 hours.
    EXPECT_TRUE(UIFormGiftLogic::CanReceive());
    Claim();
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 40);

    // The clock moved back a day: the claim lies in the future, so no second gift.
    nowMs = NOON_MS;
    // The stored claim is now the second one, 12 hours ahead of the clock that was just set back
    // to noon.
    EXPECT_FALSE(UIFormGiftLogic::CanReceive());
    // Claim still goes through the whole sequence of opening, tapping and closing; the unchanged
    // balance below shows that the tap was refused.
    Claim();
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 40);
}

TEST_F(BulbPopupsTest, WithNothingReadyBothBulbPopupsToastAndGrantNothing) {
    framework::Localization::AddRawString(Tallmoor::UIFormAdsLogic::NOT_READY_KEY, "Not ready");
    PlayerPrefs::LIGHT->Value(3);
    int continued = 0;
    // Declared as std::function<void()> rather than auto, so that the form is handed that type and
    // not the lambda's own.
    std::function<void()> continuation = [&continued] { ++continued; };
    UIFormHelper::OpenUIForm("UIForm_Ads", continuation);
    Frames(20);
    auto* ads = UIFormHelper::GetUIFormLogic<Tallmoor::UIFormAdsLogic>();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->txt_value->text(), "25");
    EXPECT_EQ(ads->state_ads->toggleState.Current().name, "Off");
    EXPECT_FALSE(ads->anim_tips->activeSelf());
    // Taking the lines also empties the list, so the check after the tap sees what the tap alone
    // has sent.
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_page=广告弹窗", "ad_btnshow="}));
    Tap(ads->btn_ads);
    EXPECT_EQ(TakeAnalytics(),
              (Lines{"all_button=广告弹窗-点击播放", "ad_call=", "showRewarded_fail=激励 奖励提示数值弹窗"}))
        << "the request is made although nothing is ready";
    Frames(2);
    auto* toast = UIFormHelper::GetUIFormLogic<Tallmoor::UIFormMessageLogic>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->txt_message->text(), "Not ready");
    // The toast is closed here so that the one looked for at the end can only come from the shop's
    // button.
    UIFormHelper::CloseUIForm<Tallmoor::UIFormMessageLogic>();
    Frames(20);
    EXPECT_NE(UIFormHelper::GetUIFormLogic<Tallmoor::UIFormAdsLogic>(), nullptr) << "stays open";

    // The shop receives a string where it expects an action. It must open as usual and be left
    // with an empty adsAction.
    UIFormHelper::OpenUIForm("UIForm_Shop", std::string("not an action"));
    Frames(20);
    auto* shop = UIFormHelper::GetUIFormLogic<Tallmoor::UIFormShopLogic>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->txt_light_ads->text(), "25");
    EXPECT_FALSE(shop->adsAction) << "an argument that is not an action gives none";
    Tap(shop->btn_light_ads);
    EXPECT_NE(UIFormHelper::GetUIFormLogic<Tallmoor::UIFormMessageLogic>(), nullptr);
    // The balance is still the 3 set at the start and the continuation has not run, so neither
    // popup has granted anything.
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 3);
    EXPECT_EQ(continued, 0);
}

}  // namespace
}  // namespace uiform_test
