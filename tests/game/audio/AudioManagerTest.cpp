/*
 * Exercises the audio manager's music switching, fades and audio reset by stepping frames of known
 * length and reading the volume, clip and position of its two sources. Setup starts the default
 * track; from then on opened forms, direct calls and resets change what the music source does.
 * Fades and the wait after a reset run on game time, so a test sees their progress only by running
 * frames. The reset tests add two sources of their own, one playing and one silent, because a
 * reset concerns sources outside the manager as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "tests/game/audio/AudioFixture.h"

namespace audio_test {
namespace {

using engine::AudioSource;

// Steps that add up exactly in binary.
constexpr float kHalf = 0.5f;
constexpr float kQuarter = 0.25f;
// Shorter than the tenth of a second that a reset waits, while two of them, 0.125 s, are longer.
// One step therefore shows the wait and the second its end.
constexpr float kSixteenth = 0.0625f;

class AudioManagerTest : public AudioFixture {
protected:
    // Volumes at the end of each of `frames` frames.
    std::vector<float> VolumesOver(int frames, float dt) {
        // Each reading follows its frame, so the volume before the first frame is not in the
        // result.
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Frames(1, dt);
            out.push_back(Music()->volume());
        }
        return out;
    }
};

TEST_F(AudioManagerTest, TheTwoSourcesLiveOnChildrenAndFollowTheSettings) {
    ASSERT_NE(Effect(), nullptr);
    ASSERT_NE(Music(), nullptr);
    EXPECT_EQ(Effect()->gameObject()->name(), "SoundEffect");
    EXPECT_EQ(Music()->gameObject()->name(), "Music");
    EXPECT_EQ(Music()->transform()->parent(), audio->transform());
    EXPECT_FALSE(Music()->isPlaying()) << "no music before Setup";

    // Changed before Setup, so the checks below show that Setup applies the stored settings to
    // both sources.
    PlayerSetting::SOUND->Value(false);
    PlayerSetting::SOUND_VALUE->Value(0.25f);
    audio->Setup();
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_EQ(Music()->clip(), &home);
    EXPECT_TRUE(Music()->loop());
    EXPECT_FLOAT_EQ(Music()->volume(), 0.5f);
    EXPECT_FALSE(Music()->mute());
    EXPECT_TRUE(Effect()->mute());
    EXPECT_FLOAT_EQ(Effect()->volume(), 0.25f);

    audio->PlayEffect(&click);
    audio->PlayEffect(&click);
    EXPECT_EQ(Effect()->oneShotCount(), 2) << "one-shots over each other";
    EXPECT_EQ(Effect()->oneShots().size(), 2u);
}

TEST_F(AudioManagerTest, AFormWithItsOwnMusicSwitchesAtOnceAndTheSameTrackKeepsRunning) {
    audio->panelMusics = {{"UIForm_MsgBox", &calm}, {"UIForm_ExitSure", &calm}};
    audio->Setup();
    Frames(3, kQuarter);
    // Moves the volume off the player's 0.5, so that the check after the form opens proves the
    // switch sets the full music volume again.
    Music()->SetVolume(0.125f);

    OpenNow("UIForm_MsgBox");
    EXPECT_EQ(Music()->clip(), &calm);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->volume(), 0.5f) << "full music volume, no fade";
    const int plays = Music()->playCount();
    Frames(2, kQuarter);
    const float position = Music()->time();
    EXPECT_GT(position, 0.0f);

    OpenNow("UIForm_ExitSure");
    EXPECT_EQ(Music()->playCount(), plays) << "same clip: no restart";
    EXPECT_GT(Music()->time(), position);

    // A probe logic: its class has no row, so the music stays.
    engine::AssetDatabase::SetRoot(FixtureRoot());
    OpenNow("UIForm_GameLevel");
    engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
    EXPECT_EQ(Music()->clip(), &calm);
    EXPECT_EQ(Music()->playCount(), plays);

    OpenNow("UIForm_Message");  // no entry: the default track
    EXPECT_EQ(Music()->clip(), &home);
    EXPECT_LE(Music()->time(), 1.0f / 60) << "from the start";
}

// The row between the two entries shows that a later entry replaces an earlier one even when they
// are not neighbours.
TEST_F(AudioManagerTest, TheLastOfTwoEntriesForAFormWins) {
    engine::AudioClip other{"other", 30.0f};
    audio->panelMusics = {{"UIForm_MsgBox", &other}, {"UIForm_ExitSure", &other}, {"UIForm_MsgBox", &calm}};
    audio->Setup();
    OpenNow("UIForm_MsgBox");
    EXPECT_EQ(Music()->clip(), &calm);
}

// The fade runs evenly from the current volume to zero: 0.5 over 2 s loses 0.125 in each
// half-second frame, giving 0.375, 0.25 and 0.125. The fourth frame ends it, and there the source
// stops and gets 0.5 back, so a later start without a fade is not silent.
TEST_F(AudioManagerTest, PauseMusicFadesOutOnGameTimeThenStopsAndPutsTheVolumeBack) {
    audio->Setup();
    Frames(1, kHalf);
    audio->PauseMusic(2);
    EXPECT_EQ(VolumesOver(3, kHalf), (std::vector<float>{0.375f, 0.25f, 0.125f}));
    EXPECT_TRUE(Music()->isPlaying());
    const float position = Music()->time();
    Frames(1, kHalf);
    EXPECT_FALSE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->volume(), 0.5f);
    EXPECT_FLOAT_EQ(Music()->time(), 0.0f) << "stopped, not paused";
    EXPECT_GT(position, 0.0f);

    audio->ContinueMusic(0);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->volume(), 0.5f);
    EXPECT_FLOAT_EQ(Music()->time(), 0.0f) << "from the beginning of the track";

    audio->PauseMusic(0);
    EXPECT_FALSE(Music()->isPlaying());
    audio->PauseMusic(2);  // not playing: nothing
    Frames(4, kHalf);
    EXPECT_FLOAT_EQ(Music()->volume(), 0.5f);
}

// The source plays from the moment of the call with its volume at 0, then gains 0.125 per
// half-second frame until it reaches the player's 0.5 after 2 s.
TEST_F(AudioManagerTest, ContinueMusicStartsAtOnceAndRisesFromSilence) {
    audio->Setup();
    Frames(1, kHalf);
    audio->PauseMusic(0);
    audio->ContinueMusic(2);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->volume(), 0.0f);
    EXPECT_EQ(VolumesOver(4, kHalf), (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f}));

    const int plays = Music()->playCount();
    // Works as a marker: a fade started by the next call would move the volume away from 0.25
    // within the four frames.
    Music()->SetVolume(0.25f);
    audio->ContinueMusic(2);
    Frames(4, kHalf);
    EXPECT_EQ(Music()->playCount(), plays) << "playing music: nothing";
    EXPECT_FLOAT_EQ(Music()->volume(), 0.25f);
}

TEST_F(AudioManagerTest, FadesStandStillWhileGameTimeDoes) {
    audio->Setup();
    Frames(1, kHalf);
    audio->PauseMusic(2);
    Frames(1, kHalf);
    engine::Time::SetTimeScale(0);
    // Four seconds of real time, more than the 1.5 s the fade still needs, yet the volume must
    // stay at its value after one frame, 0.375.
    Frames(8, kHalf);
    EXPECT_FLOAT_EQ(Music()->volume(), 0.375f);
    EXPECT_TRUE(Music()->isPlaying());
}

// The two seconds split into one second down and one second up. Quarter-second frames change the
// volume by 0.125, so the old clip plays through 0.375, 0.25 and 0.125, the fourth frame swaps the
// clip at silence, and four more frames bring the new one to 0.5.
TEST_F(AudioManagerTest, AOneTimeTrackCrossFadesOverTwoSecondsWithSoundOnAndSwitchesAtOnceWithSoundOff) {
    audio->Setup();
    Frames(1, kQuarter);
    audio->PlayMusic(&calm, false);
    EXPECT_EQ(VolumesOver(3, kQuarter), (std::vector<float>{0.375f, 0.25f, 0.125f}));
    EXPECT_EQ(Music()->clip(), &home);
    Frames(1, kQuarter);
    EXPECT_EQ(Music()->clip(), &calm);
    EXPECT_FALSE(Music()->loop());
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_EQ(VolumesOver(4, kQuarter), (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f}));

    // The sound setting, not the music setting, decides here between a cross-fade and an immediate
    // switch.
    PlayerSetting::SOUND->Value(false);
    audio->PlayMusic(&home, false);
    EXPECT_EQ(Music()->clip(), &home);
    EXPECT_FALSE(Music()->loop());
    EXPECT_FLOAT_EQ(Music()->time(), 0.0f);
}

class AudioResetTest : public AudioManagerTest {
protected:
    void SetUp() override {
        AudioManagerTest::SetUp();
        audio->Setup();
        jingle = engine::GameObject::Create("Jingle")->AddComponent<AudioSource>();
        jingle->SetClip(&calm);
        // At double pitch the clip advances twice as fast, so the four quarter frames below leave
        // it at 2 s and the music at 1 s. Different positions show that each source gets its own
        // back.
        jingle->SetPitch(2);
        jingle->SetVolume(0.75f);
        jingle->Play();
        idle = engine::GameObject::Create("Idle")->AddComponent<AudioSource>();
        // Has a clip but is not started, so a reset that restarted every source with a clip would
        // be caught.
        idle->SetClip(&calm);
        Frames(4, kQuarter);  // music at 1 s, the jingle at 2 s
        // Drops what the preparation logged, so the tests can count log entries from the reset
        // alone.
        log.Clear();
    }
    AudioSource* jingle = nullptr;
    AudioSource* idle = nullptr;
};

TEST_F(AudioResetTest, EverySourceStopsAndComesBackWhereItWasATenthOfASecondLater) {
    audio->SafeReset();
    EXPECT_EQ(engine::AudioSettings::resetCount(), 1);
    for (AudioSource* s : {Music(), jingle}) EXPECT_FALSE(s->isPlaying()) << s->gameObject()->name();
    Frames(1, kSixteenth);
    EXPECT_FALSE(Music()->isPlaying()) << "still waiting";
    Frames(1, kSixteenth);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->time(), 1.0f);
    EXPECT_TRUE(jingle->isPlaying());
    EXPECT_FLOAT_EQ(jingle->time(), 2.0f);
    EXPECT_FLOAT_EQ(jingle->pitch(), 2.0f);
    EXPECT_FLOAT_EQ(jingle->volume(), 0.75f);
    EXPECT_FALSE(idle->isPlaying()) << "what was silent stays silent";
    EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0u);
}

TEST_F(AudioResetTest, AFailedResetIsLoggedInTwoLinesAndTheSourcesComeBackAllTheSame) {
    engine::AudioSettings::FailResets("output device busy");
    audio->ResetAudio();
    std::vector<engine::LogEntry> entries;
    // Info lines are left out, so the count below concerns the warning and the error alone.
    for (const auto& e : log.Entries()) {
        if (e.type != engine::LogType::Info) entries.push_back(e);
    }
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, engine::LogType::Warning);
    EXPECT_EQ(entries[0].message, "Failed to reset with config: output device busy");
    EXPECT_EQ(entries[1].type, engine::LogType::Error);
    EXPECT_EQ(entries[1].message, "Failed to reset audio system with any configuration");
    EXPECT_FALSE(Music()->isPlaying()) << "stopped before the reset was tried";
    Frames(2, kSixteenth);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->time(), 1.0f);
}

TEST_F(AudioResetTest, ASourceDestroyedDuringTheWaitIsSkipped) {
    audio->SafeReset();
    Frames(1, kSixteenth);
    // The reset has already noted the jingle as playing, so the restore must notice that the
    // source is gone and carry on with the music.
    engine::DestroyImmediate(jingle->gameObject());
    Frames(1, kSixteenth);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

// At the second call the sources are already stopped, so what the first call noted has to be kept;
// a fresh look would find nothing to restore. The wait also starts over: the first would end in
// the frame that reaches 0.125 s, but the music returns one frame later, 0.125 s after the second
// call.
TEST_F(AudioResetTest, ASecondResetDuringTheWaitStillRestoresWhatWasPlaying) {
    audio->SafeReset();
    Frames(1, kSixteenth);
    audio->SafeReset();
    EXPECT_EQ(engine::AudioSettings::resetCount(), 2);
    Frames(1, kSixteenth);
    EXPECT_FALSE(Music()->isPlaying()) << "the first wait was dropped";
    Frames(1, kSixteenth);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->time(), 1.0f);
    EXPECT_TRUE(jingle->isPlaying());
}

TEST_F(AudioManagerTest, TheConfigurationRecordsAndThePlatformPreset) {
    const engine::AudioConfiguration first = engine::AudioSettings::GetConfiguration();
    EXPECT_EQ(audio->GetNewConfig(), first);
    const engine::AudioConfiguration preset = AudioManager::GetPlatformSpecificConfig();
    EXPECT_EQ(preset.speakerMode, engine::AudioSpeakerMode::Stereo);
    EXPECT_EQ(preset.dspBufferSize, 512);
    EXPECT_EQ(preset.sampleRate, 48000);
    EXPECT_EQ(preset.numRealVoices, 32);
    EXPECT_EQ(preset.numVirtualVoices, 64);
    // Changes the live configuration without touching the manager's record, which follows only
    // when CopyOriginConfig is called.
    engine::AudioSettings::Reset(preset);
    EXPECT_EQ(audio->GetNewConfig(), first) << "kept from creation";
    audio->CopyOriginConfig();
    EXPECT_EQ(audio->GetNewConfig(), preset);
}

}  // namespace
}  // namespace audio_test
