// A reward button's whole road on the simulated phone: the request, the SDK's events and
// result from its own thread, the game paused and muted while the ad is up, the answer,
// the analytics and the cool-down.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "framework/sound/Sound.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/SingleManager/ApplicationSettingsManager.h"
#include "game/Scripts/SingleManager/AudioManager.h"
#include "tests/game/ad/AdFixture.h"

namespace ad_test {

using Tallmoor::ApplicationSettingsManager;
using Tallmoor::AudioManager;
using Tallmoor::ProjectSetting;

class RewardedRoadTest : public AdTest {
protected:
    static constexpr const char* POSITION = "激励 奖励提示数值弹窗";
    // On screen for half a second of frames.
    static constexpr int SHOW_FRAMES = 30;

    void SetUp() override {
        AdTest::SetUp();
        framework::Sound::AddSoundGroup("Music");
        framework::Sound::AddSoundGroup("Sound");
        audio = AudioManager::Inst();
        audio->defaultMusic = &music;
        audio->Setup();
        ApplicationSettingsManager::Inst();
        manager->Setup();
        ProjectSetting::AD_INTERSTITIAL_FOR_REWARD_OFFSET_TIME->Value(5);
        Frames(1, 60.0f);  // past the start-up cool-down
        ASSERT_TRUE(ApplicationSettingsManager::Inst()->IsSubscribedToAdEvents());
        ASSERT_FALSE(manager->interstitialIsCooldown);
        device::Phone::Edit([](device::PhoneScript& s) {
            for (auto& [type, ad] : s.sdk.ads) {
                ad.ecpm = 0;
                ad.showFrames = SHOW_FRAMES;
            }
        });
        Forget();
    }

    void Request() {
        manager->ShowRewarded(POSITION,
                              [this](bool ok) {
                                  answers.push_back(ok);
                                  sentAtAnswer = device::Sdk::TrackedEvents().size();
                              },
                              true, {"level_progress", "interstitial_cooldown", AdManager::plain_ad_block});
    }

    // End point and name of each event since the last look.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& e : device::Sdk::TrackedEvents()) names.push_back(e.endPoint + " " + e.key);
        Forget();
        return names;
    }

    bool Muted() const { return audio->AudioMusic()->mute() && framework::Sound::GetSoundGroup("Music")->Mute(); }

    engine::AudioClip music{"home", 120.0f};
    AudioManager* audio = nullptr;
    std::vector<bool> answers;
    size_t sentAtAnswer = 0;
};

TEST_F(RewardedRoadTest, VideoPausesTheGameAndAnswersTrueTwoFramesAfterItsResult) {
    Request();
    Frames(1);  // shown and revenue come from the SDK's thread; the manager defers its show
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the game stops while the video plays";
    EXPECT_TRUE(Muted());
    const float stoppedAt = engine::Time::time();
    Frames(SHOW_FRAMES - 1);  // the SDK closes the video in the last of these frames
    EXPECT_FLOAT_EQ(engine::Time::time(), stoppedAt) << "game time stood still";
    EXPECT_TRUE(Muted());
    EXPECT_TRUE(answers.empty());

    Frames(1);  // the result arrives; the close reaches the settings manager
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Muted());
    EXPECT_TRUE(answers.empty());
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_GT(engine::Time::time(), stoppedAt);

    EXPECT_EQ(Names(),
              (std::vector<std::string>{"UMENG showad_success", "UMENG showRewarded_compose_success",  // the request
                                        "ZK ad_revenue", "ZK ad_call", "ZK ad_show",  // shown (newest first)
                                        "UMENG showRewarded_success",                 // the manager's show
                                        "ZK ad_ok", "ADJUST gs3zuw",                  // closed, "video"
                                        "UMENG showad_complete",                      // the manager's close
                                        "UMENG showRewarded_complete"}));             // the reward

    // The cool-down restarted with the reward offset (5 s), not the plain one.
    EXPECT_TRUE(manager->interstitialIsCooldown);
    Frames(1, 4.9f);
    EXPECT_TRUE(manager->interstitialIsCooldown);
    Frames(1, 0.1f);
    EXPECT_FALSE(manager->interstitialIsCooldown);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(RewardedRoadTest, WithoutAVideoTheInterstitialInItsPlaceAnswersTrueOnClose) {
    device::Phone::Edit([](device::PhoneScript& s) { s.sdk.ads["VIDEO"].ready = false; });
    Request();
    EXPECT_EQ(Names(), (std::vector<std::string>{"ZK ad_call", "UMENG showRewarded_compose_success"}));
    Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Muted());
    const float stoppedAt = engine::Time::time();
    Frames(SHOW_FRAMES - 1);
    EXPECT_FLOAT_EQ(engine::Time::time(), stoppedAt);
    EXPECT_TRUE(answers.empty());
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Muted());
    EXPECT_EQ(Names(), (std::vector<std::string>{"ZK ad_revenue", "ADJUST hb5dky", "ZK ad_show",
                                                 "UMENG showInterstitial_success", "UMENG showad_complete"}))
        << "the substitute's ad_call went with the request; \"interstitial\" is hb5dky";

    // The plain cool-down follows.
    Frames(1, 29.9f);
    EXPECT_TRUE(manager->interstitialIsCooldown);
    Frames(1, 0.1f);
    EXPECT_FALSE(manager->interstitialIsCooldown);
}

TEST_F(RewardedRoadTest, WithNeitherTheCallerHearsFalseBeforeTheFailEvent) {
    device::Phone::Edit([](device::PhoneScript& s) {
        s.sdk.ads["VIDEO"].ready = false;
        s.sdk.ads["INTERSTITIAL"].ready = false;
    });
    Request();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(sentAtAnswer, 1u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ZK ad_call", "UMENG showRewarded_fail"}));
    Frames(5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Muted());
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace ad_test
