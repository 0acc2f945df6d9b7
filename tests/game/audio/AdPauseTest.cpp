/*
 * Checks what an ad does to the running game: game time stops and the music is muted, then closing
 * the ad restores both and resets the audio. The tests raise the ad manager's adPlayChanged event
 * by hand and read the results from shared state: the time scale, the reset counter, the music
 * source and the "Music" group. The event has no effect until the settings manager has subscribed,
 * so the first fixture runs a frame and asserts the subscription before a test begins. The last
 * two tests cover the subscription itself.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/Scripts/Ad/AdManager.h"
#include "game/Scripts/SingleManager/ApplicationSettingsManager.h"
#include "tests/game/audio/AudioFixture.h"

namespace audio_test {
namespace {

using Tallmoor::AdManager;
using Tallmoor::ApplicationSettingsManager;

// An exact binary fraction. At a time scale of 0.5 one step is 0.0625 s of game time and two are
// 0.125 s, on either side of the tenth of a second that the audio reset waits.
constexpr float kStep = 0.125f;

class AdPauseTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        audio->Setup();
        ads = AdManager::Inst();
        settings = ApplicationSettingsManager::Inst();
        Frames(1, kStep);  // its first frame subscribes
        ASSERT_TRUE(settings->IsSubscribedToAdEvents());
        Frames(3, kStep);
        // A value other than 1 tells a scale that was recorded and restored from one merely set
        // back to normal.
        engine::Time::SetTimeScale(0.5f);
    }
    // False pauses and true resumes, so the start of an ad passes false.
    void AdStarts() { ads->adPlayChanged(false); }
    void AdCloses() { ads->adPlayChanged(true); }

    AdManager* ads = nullptr;
    ApplicationSettingsManager* settings = nullptr;
};

TEST_F(AdPauseTest, AnAdStopsGameTimeAndMutesMusicThenRestoresBothWithAnAudioReset) {
    const float position = Music()->time();
    AdStarts();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Music()->mute());
    EXPECT_TRUE(MusicGroup()->Mute());
    EXPECT_FALSE(Effect()->mute()) << "effects are not muted";
    EXPECT_FALSE(framework::Sound::GetSoundGroup("Sound")->Mute());
    Frames(4, kStep);
    EXPECT_TRUE(Music()->isPlaying()) << "the muted music plays on in real time";
    const float beforeClose = Music()->time();

    AdCloses();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f) << "the scale from before the ad";
    EXPECT_EQ(engine::AudioSettings::resetCount(), 1);
    EXPECT_FALSE(Music()->isPlaying()) << "stopped for the reset";
    EXPECT_FALSE(Music()->mute());
    EXPECT_FALSE(MusicGroup()->Mute());
    Frames(1, kStep);  // 0.0625 s of game time
    EXPECT_FALSE(Music()->isPlaying());
    Frames(1, kStep);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->time(), beforeClose);
    EXPECT_GT(beforeClose, position);
}

TEST_F(AdPauseTest, WithMusicSwitchedOffTheMuteIsLeftAloneButTimeStopsAndTheResetRuns) {
    PlayerSetting::MUSIC->Value(false);
    audio->UpdateData();
    ASSERT_TRUE(Music()->mute());
    AdStarts();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(MusicGroup()->Mute()) << "not touched";
    AdCloses();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_TRUE(Music()->mute()) << "still the player's choice";
    EXPECT_EQ(engine::AudioSettings::resetCount(), 1);
}

// Pauses are counted, and the time scale is recorded at the first one alone. Had the second start
// recorded again, it would have stored 0 and the last close would leave the game frozen.
TEST_F(AdPauseTest, ASecondAdBeforeTheFirstClosesKeepsTheTimeScaleFromBeforeTheFirst) {
    AdStarts();
    AdStarts();
    EXPECT_EQ(settings->PauseDepth(), 2);
    EXPECT_FLOAT_EQ(settings->RecordedTimeScale(), 0.5f) << "not the 0 of the first ad";
    AdCloses();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the second ad is still up";
    EXPECT_TRUE(Music()->mute());
    EXPECT_EQ(engine::AudioSettings::resetCount(), 0);
    AdCloses();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(Music()->mute());
    EXPECT_EQ(engine::AudioSettings::resetCount(), 1);
    Frames(2, kStep);
    EXPECT_TRUE(Music()->isPlaying());

    AdStarts();
    AdCloses();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f) << "the next ad pauses and resumes as usual";
}

// Adds nothing to the audio fixture, so no ad manager exists until a test asks for one.
class AdSubscriptionTest : public AudioFixture {};

TEST_F(AdSubscriptionTest, ItSubscribesOnlyOnceTheAdManagerExistsAndLeavesWhenDestroyed) {
    auto* settings = ApplicationSettingsManager::Inst();
    Frames(2);
    EXPECT_FALSE(settings->IsSubscribedToAdEvents()) << "no ad manager yet";
    EXPECT_FALSE(AdManager::HasInstance()) << "it does not create one";
    AdManager* ads = AdManager::Inst();
    Frames(1);
    EXPECT_TRUE(settings->IsSubscribedToAdEvents()) << "picked up at the next frame";
    EXPECT_EQ(ads->adPlayChanged.Count(), 1u);
    // Setup with the subscription already in place must not add a second handler, or one ad would
    // count as two pauses.
    settings->Setup();
    Frames(1);
    EXPECT_EQ(ads->adPlayChanged.Count(), 1u) << "once";
    engine::DestroyImmediate(settings);
    EXPECT_EQ(ads->adPlayChanged.Count(), 0u);
}

TEST_F(AdSubscriptionTest, SetupSubscribesAtOnceWhenTheAdManagerIsThere) {
    AdManager* ads = AdManager::Inst();
    ApplicationSettingsManager::Inst()->Setup();
    EXPECT_EQ(ads->adPlayChanged.Count(), 1u);
    ads->adPlayChanged(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
}

}  // namespace
}  // namespace audio_test
