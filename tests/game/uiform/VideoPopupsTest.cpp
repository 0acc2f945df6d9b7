// The bulb popups against the simulated SDK's scripted ads: a video, an interstitial in its
// place, a video closed without its reward, on the game's own templates.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/sound/Sound.h"
#include "game/Scripts/Ad/AdManager.h"
#include "game/Scripts/AppFramework/Localization/Language.h"
#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/SingleManager/ApplicationSettingsManager.h"
#include "game/Scripts/SingleManager/AudioManager.h"
#include "game/Scripts/UIForm/Popup/UIFormAdditionalRewardsLogic.h"
#include "game/Scripts/UIForm/UIFormAdsLogic.h"
#include "game/Scripts/UIForm/UIFormGiftLogic.h"
#include "game/Scripts/UIForm/UIFormNotificationRequestLogic.h"
#include "game/Scripts/UIForm/UIFormShopLogic.h"
#include "game/Scripts/Util/CaptureUtil.h"
#include "game/tools/DelayGame.h"
#include "tests/game/uiform/UIFormFixture.h"

namespace uiform_test {
namespace {

using Tallmoor::AdManager;
using Tallmoor::PlayerPrefs;
using Tallmoor::UIFormAdsLogic;
using Tallmoor::UIFormShopLogic;

// Frames an ad stays on screen.
constexpr int SHOW_FRAMES = 30;

// Drives the popups as a player would, with touches on their buttons and frames for the waiting.
// The continuation handed to a form counts its calls in `continued`, which shows whether the
// reward path ran and how often. The bulb count starts at 0, so its later value is exactly what
// was granted.
class VideoPopupsTest : public UIFormFixture {
protected:
    void SetUp() override {
        UIFormFixture::SetUp();
        // Has to follow the base SetUp, which points the database at the probe fixtures.
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        engine::Screen::SetResolution(1080, 1920);
        // This component turns the touches made by Tap into button clicks.
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        framework::Sound::AddSoundGroup("Music");
        framework::Sound::AddSoundGroup("Sound");
        Tallmoor::DelayGame::Inst();
        auto* audio = Tallmoor::AudioManager::Inst();
        // The clip is a member of the fixture, which keeps ownership; the manager just gets its
        // address.
        audio->defaultMusic = &music;
        audio->Setup();
        Tallmoor::ApplicationSettingsManager::Inst();
        AdManager::Inst()->Setup();
        Frames(1, 60.0f);  // past the start-up cool-down
        // All ad types get the same time on screen, so Watch lasts long enough for an interstitial
        // as well as for a video.
        device::Phone::Edit([](device::PhoneScript& s) {
            for (auto& [type, ad] : s.sdk.ads) {
                ad.ecpm = 0;
                ad.showFrames = SHOW_FRAMES;
            }
        });
        PlayerPrefs::LIGHT->Value(0);
    }
    void TearDown() override {
        // Waits for the SDK's threads first, so none of them is still running while the world is
        // taken down.
        device::Sdk::JoinThreads();
        UIFormFixture::TearDown();
    }
    // Presses the middle of the button, halfway between two opposite corners: corners at (100,
    // 200) and (300, 260) give (200, 230). Press and release each get their own frame, so the
    // event system sees both. A failed assertion leaves only this function, and the test goes on.
    void Tap(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        engine::Vector3 corners[4];
        static_cast<engine::RectTransform*>(button->transform())->GetWorldCorners(corners);
        const engine::Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        engine::Input::TouchDown(0, middle);
        Frames(1);
        engine::Input::TouchUp(0, middle);
        Frames(1);
    }
    // Returns null when no open form has a logic of class T. The twenty frames cover the load and
    // leave time for the form's opening, so its buttons can be tapped right away.
    template <class T>
    T* OpenForm(const std::string& name, std::any argument = {}) {
        UIFormHelper::OpenUIForm(name, std::move(argument));
        Frames(20);
        return UIFormHelper::GetUIFormLogic<T>();
    }
    // The video's whole stay on screen and its answer.
    void Watch() { Frames(SHOW_FRAMES + 4); }

    engine::AudioClip music{"home", 120.0f};
    int continued = 0;
    // Declared as std::function because std::any matches by exact type: a bare lambda passed to
    // OpenForm would be stored under its own closure type.
    std::function<void()> continuation = [this] { ++continued; };
};

// Two taps, one video: both taps are tracked as clicks, but only one grant of 25 and one
// continuation follow.
TEST_F(VideoPopupsTest, VideoPopupGrantsOnceClosesThenContinues) {
    auto* popup = OpenForm<UIFormAdsLogic>("UIForm_Ads", continuation);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->state_ads->toggleState.Current().name, "On");
    Tap(popup->btn_ads);
    Tap(popup->btn_ads);  // again while the video plays
    const Lines sent = TakeAnalytics();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "all_button=广告弹窗-点击播放"), 2);
    Watch();
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 25);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(UIFormHelper::GetUIFormLogic<UIFormAdsLogic>(), nullptr) << "closed at once, no clip";
    // Waits through the length of another ad, so a second video queued by the second tap would
    // show as a count of 50.
    Watch();
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 25) << "one video, one grant";
}

TEST_F(VideoPopupsTest, InterstitialInPlaceOfAVideoGrantsAndTheShopStaysOpen) {
    // Only the video is made unavailable; the interstitial stays ready, which is why IsReady()
    // still holds below.
    device::Phone::Edit([](device::PhoneScript& s) { s.sdk.ads["VIDEO"].ready = false; });
    auto* shop = OpenForm<UIFormShopLogic>("UIForm_Shop", continuation);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(UIFormAdsLogic::IsReady());
    Tap(shop->btn_light_ads);
    Watch();
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 25);
    EXPECT_EQ(continued, 1);
    // The shop remains after a reward, whereas the ads popup closes itself.
    EXPECT_NE(UIFormHelper::GetUIFormLogic<UIFormShopLogic>(), nullptr);
    EXPECT_FALSE(shop->adsAction) << "a continuation runs once";
}

TEST_F(VideoPopupsTest, VideoClosedWithoutItsRewardGrantsNothing) {
    // An ad that ends with this result has played but does not earn the reward.
    device::Phone::Edit([](device::PhoneScript& s) { s.sdk.ads["VIDEO"].result = "COMPLETE"; });
    auto* popup = OpenForm<UIFormAdsLogic>("UIForm_Ads", continuation);
    Tap(popup->btn_ads);
    Watch();
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 0);
    EXPECT_EQ(continued, 0);
    // The same logic is still open, so the popup did not close on the unrewarded ad and can be
    // closed by hand.
    ASSERT_EQ(UIFormHelper::GetUIFormLogic<UIFormAdsLogic>(), popup);
    Tap(popup->btn_close);
    Frames(20);
    EXPECT_EQ(UIFormHelper::GetUIFormLogic<UIFormAdsLogic>(), nullptr);
    EXPECT_EQ(continued, 0) << "closing is no reward";
}

// Order matters here: the gift is opened first, and only when isReceive is set does the bonus
// video credit anything. The form then closes itself with 50 bulbs credited.
TEST_F(VideoPopupsTest, GiftWithTheVideoBonusClosesItselfAndCreditsOnce) {
    auto* gift = OpenForm<Tallmoor::UIFormGiftLogic>("UIForm_Gift");
    ASSERT_NE(gift, nullptr);
    Tap(gift->btn_gift);
    Frames(130);  // the two seconds of the opening
    EXPECT_TRUE(gift->isReceive);
    // Discards the events up to this point, so the list taken below holds only what the bonus tap
    // and the claim sent.
    TakeAnalytics();
    Tap(gift->btn_reward);
    Watch();
    Frames(20);  // the close clip
    EXPECT_EQ(UIFormHelper::GetUIFormLogic<Tallmoor::UIFormGiftLogic>(), nullptr);
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 50);
    // Both flags are back to false, so a later opening starts without a leftover claim or bonus.
    EXPECT_FALSE(gift->isReceive);
    EXPECT_FALSE(gift->isReward);
    const Lines sent = TakeAnalytics();
    // The event has neither of the two position keys, so TakeAnalytics leaves its value empty.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "button_click="), sent.end());
    EXPECT_NE(UIFormHelper::GetUIFormLogic<Tallmoor::UIFormNotificationRequestLogic>(), nullptr)
        << "the permission request after a claim";
}

// The bonus video is watched without tapping the gift first. The reward is remembered in isReward
// but nothing is credited and the gift can still be received; the next opening then pays 50 on the
// plain claim button.
TEST_F(VideoPopupsTest, GiftBonusBeforeTheOpeningEndedCreditsNothingAndStaysSet) {
    auto* gift = OpenForm<Tallmoor::UIFormGiftLogic>("UIForm_Gift");
    Tap(gift->btn_reward);
    Watch();
    Frames(20);
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 0);
    // The daily or other condition for a gift is untouched by the video alone.
    EXPECT_TRUE(Tallmoor::UIFormGiftLogic::CanReceive());
    EXPECT_TRUE(gift->isReward) << "kept for the next opening";

    // The next opening's plain claim carries the earlier bonus.
    gift = OpenForm<Tallmoor::UIFormGiftLogic>("UIForm_Gift");
    Tap(gift->btn_gift);
    Frames(130);
    Tap(gift->btn_receive);
    Frames(20);
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 50);
}

TEST_F(VideoPopupsTest, ExtraRewardVideoAddsADrawnAmountAndContinuesOnce) {
    // Lets the very first request show the popup.
    Tallmoor::ProjectSetting::ADDITIONAL_REWARDS_INTERVAL->Value(1);
    // With a single amount to draw from, the result is certain to be 40.
    Tallmoor::ProjectSetting::LIGHT_ADDITIONAL_REWARDS->Value(std::string("40"));
    ASSERT_TRUE(Tallmoor::UIFormAdditionalRewardsLogic::ShowForm(continuation));
    Frames(20);
    auto* popup = UIFormHelper::GetUIFormLogic<Tallmoor::UIFormAdditionalRewardsLogic>();
    ASSERT_NE(popup, nullptr);
    // Taps the second button and then looks at the first, which shows that the lock covers buttons
    // other than the one tapped.
    Tap(popup->btn_ads[1]);
    EXPECT_FALSE(popup->btn_ads[0]->enabled()) << "every ad button off while the video plays";
    Watch();
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 40);
    // The continuation runs as soon as the video has paid, before the popup has finished closing.
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(popup->btn_ads[0]->enabled());
    // Lets the close clip run out; a second call of the continuation would come from its end.
    Frames(20);
    EXPECT_EQ(UIFormHelper::GetUIFormLogic<Tallmoor::UIFormAdditionalRewardsLogic>(), nullptr);
    EXPECT_EQ(continued, 1) << "not again when the close clip ends";
}

// Starts with no ad of either kind so the popup shows "Off", then makes the video ready and
// expects the popup to notice by itself.
TEST_F(VideoPopupsTest, ReadyLookRefreshesEachSecondOfRealTimeEvenWhilePaused) {
    device::Phone::Edit([](device::PhoneScript& s) {
        s.sdk.ads["VIDEO"].ready = false;
        s.sdk.ads["INTERSTITIAL"].ready = false;
    });
    auto* popup = OpenForm<UIFormAdsLogic>("UIForm_Ads");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->state_ads->toggleState.Current().name, "Off");
    device::Phone::Edit([](device::PhoneScript& s) { s.sdk.ads["VIDEO"].ready = true; });
    // Starts the popup's timer from zero, so that the steps below pass the one-second mark exactly
    // once.
    popup->elapseTime = 0;
    // Stops scaled time; a timer fed by it would stay at 0 and the look would never change.
    engine::Time::SetTimeScale(0);
    Frames(6, 0.2f);  // 1.2 s of real time: past the second once
    EXPECT_EQ(popup->state_ads->toggleState.Current().name, "On");
    // Below one second again, so the timer was reset at the refresh instead of growing on from
    // 1.2.
    EXPECT_LT(popup->elapseTime, 1.0f);
    // The scale is global, so it is put back before anything else runs.
    engine::Time::SetTimeScale(1);
}

// Each popup in every language: every label fits its box (descriptions may wrap). The
// English ones are drawn on the reference screen and saved for a look (BULB_POPUP_PICTURES
// names the folder, else the test's temporary folder): the panel over the dimmed screen.
TEST_F(VideoPopupsTest, EveryPopupFitsItsTextsAndDraws) {
    const char* folder = std::getenv("BULB_POPUP_PICTURES");
    const std::filesystem::path out = folder ? folder : testing::TempDir();
    // The widths and heights measured below depend on the fonts, so these come first.
    Tallmoor::LocalizationHelper::LoadFonts();
    for (Tallmoor::Language language : Tallmoor::AllLanguages()) {
        const std::string languageName = Tallmoor::ToString(language);
        // The language has to be set before LoadData, which loads the texts for it; the frames
        // afterwards let the change settle.
        Tallmoor::PlayerSetting::LANGUAGE->Value(languageName);
        Tallmoor::LocalizationHelper::LoadData();
        Frames(10);
        for (const char* name : {"UIForm_Shop", "UIForm_Ads", "UIForm_AdditionalRewards", "UIForm_Gift"}) {
            SCOPED_TRACE(languageName + " " + name);
            UIFormHelper::OpenUIForm(name);
            Frames(20);
            framework::UIForm* form = UIFormHelper::GetUIForm(name);
            ASSERT_NE(form, nullptr);
            // The argument includes inactive children, so labels of hidden states are measured as
            // well.
            for (engine::Text* text : form->GetComponentsInChildren<engine::Text>(true)) {
                const std::string label = text->gameObject()->name();
                const engine::Rect box = static_cast<engine::RectTransform*>(text->transform())->rect();
                EXPECT_FALSE(text->text().empty()) << label;
                EXPECT_LE(text->preferredHeight(), box.height) << label << ": " << text->text();
                // These labels may wrap onto more lines, so only their height is held to the box;
                // the others must also fit in width.
                if (label != "txt_desc" && label != "txt_tip" && label != "txt_cooling" && label != "txt_tap") {
                    EXPECT_LE(text->preferredWidth(), box.width) << label << ": " << text->text();
                }
            }
            if (language == Tallmoor::Language::English) {
                auto* rect = static_cast<engine::RectTransform*>(form->transform());
                auto* canvas = rect->GetComponentInParent<engine::Canvas>();
                ASSERT_NE(canvas, nullptr);
                // The form is captured relative to the root canvas, so the picture includes the
                // dimmed area around the panel.
                auto* root = static_cast<engine::RectTransform*>(canvas->rootCanvas()->transform());
                const auto picture = Tallmoor::CaptureUtil::CaptureUGUI(rect, root);
                ASSERT_NE(picture, nullptr);
                const auto& pixels = picture->GetPixels32();
                // Pixels are stored row by row: in a picture 1080 wide, (5, 5) is index 5 * 1080 +
                // 5 = 5405.
                const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * picture->width() + x)]; };
                EXPECT_LT(at(5, 5).r, 110) << "dimmed edge";
                // Sampled 300 rows away from the centre, where the panel's light background is
                // expected.
                EXPECT_GT(at(picture->width() / 2, picture->height() / 2 + 300).r, 200) << "the light panel";
                const auto png = picture->EncodeToPNG();
                std::ofstream(out / (std::string(name) + ".png"), std::ios::binary)
                    .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            }
            // Closed before the next one opens, so each popup is measured and drawn without
            // another over it.
            UIFormHelper::CloseUIForm(name);
            Frames(20);
        }
    }
}

}  // namespace
}  // namespace uiform_test
