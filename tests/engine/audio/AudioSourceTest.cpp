/*
 * Drives AudioSource through its public calls and through frames of the test world, then checks
 * position, playing state and counters. Frames supplies the time, so an expected position is the
 * number of steps times 0.25 s times the pitch, stopped or wrapped at the clip's length. Further
 * tests load clip files through AssetDatabase and reset AudioSettings, which stops the sources
 * when it succeeds and leaves them playing when it throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/WorldTest.h"

namespace engine::testing {
namespace {

// Steps of a quarter second: exact in binary, so positions compare exactly.
constexpr float kStep = 0.25f;

// The clips are members of the fixture, so they outlive the test body and TearDown; the sources
// are given plain pointers to them.
class AudioSourceTest : public testing_support::WorldTest {
protected:
    // The clip may be null, as in the one-shot test. The tests don't delete the returned pointer:
    // a source goes when its game object is destroyed.
    AudioSource* NewSource(const std::string& name, AudioClip* clip) {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->SetClip(clip);
        return source;
    }
    AudioClip song{"song", 2.0f};
    AudioClip blip{"blip", 0.5f};
};

TEST_F(AudioSourceTest, ClipFilesLoadThroughTheDatabaseAndBadOnesAreRefusedWithTheirPath) {
    // The root has to be set before the first load, because the asset paths below are relative to
    // it and the files are written under the same directory.
    AssetDatabase::SetRoot(DataDir());
    const auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((DataDir() / path).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a load reads it.
        std::ofstream(DataDir() / path, std::ios::binary) << text;
    };
    write("Assets/Sounds/bgm_home.clip", R"({"length": 12.5, "channels": 1})");
    write("Assets/Sounds/named.clip", R"({"name": "click", "length": 0.2})");
    write("Assets/Sounds/negative.clip", R"({"length": -1})");
    write("Assets/Sounds/nolength.clip", R"({"name": "x"})");
    write("Assets/Sounds/text.clip", R"({"length": "long"})");

    auto* home = AssetDatabase::Load<AudioClip>("Assets/Sounds/bgm_home.clip");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetName(), "bgm_home") << "name from the file";
    EXPECT_FLOAT_EQ(home->length(), 12.5f);
    EXPECT_EQ(home->channels(), 1);
    // The file gives no frequency, so this is the default. It is also the rate behind the 44100
    // samples of a one-second clip in the next test.
    EXPECT_EQ(home->frequency(), 44100);
    EXPECT_EQ(AssetDatabase::Load<AudioClip>("Assets/Sounds/named.clip")->GetName(), "click");

    const struct {
        const char* path;
        const char* problem;
    } bad[] = {
        {"Assets/Sounds/negative.clip", "$.length: negative length"},
        {"Assets/Sounds/nolength.clip", "$: missing \"length\""},
        {"Assets/Sounds/text.clip", "$.length: expected a number"},
    };
    for (const auto& c : bad) {
        // LoadAsset is used here because its result carries the message as well as converting to
        // false. The problem is looked up as a part of the message, so the wording around it may
        // change.
        const AssetResult r = AssetDatabase::LoadAsset(c.path, TypeOf<AudioClip>());
        EXPECT_FALSE(r) << c.path;
        EXPECT_NE(r.message.find(c.problem), std::string::npos) << c.path << ": " << r.message;
    }
}

// Found by the fuzzer: the count was cast from a double beyond an int.
TEST_F(AudioSourceTest, AHugeLengthSaturatesTheSampleCount) {
    // 1e38 fits a float, so the length itself is accepted, but 1e38 * 44100 is about 4.4e42
    // samples. Converting a value that large to int is undefined in C++, so the count must be
    // limited before the conversion.
    const auto clip = AudioClip::Parse(R"({"length": 1e38})", "Assets/Sounds/huge.clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), std::numeric_limits<int>::max());
    EXPECT_EQ(AudioClip("one", 1.0f).samples(), 44100);
}

TEST_F(AudioSourceTest, PlaybackFollowsRealTimeEvenWhenGameTimeStands) {
    AudioSource* music = NewSource("Music", &song);
    music->Play();
    // A scale of 0 stops scaled game time only. The two frames still bring 2 * 0.25 = 0.5 s of
    // real time, and the later one at pitch 2 adds 0.25 * 2, giving 1.0.
    Time::SetTimeScale(0);
    Frames(2, kStep);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->time(), 0.5f) << "a time scale of 0 does not freeze sound";
    music->SetPitch(2);
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(music->time(), 1.0f) << "pitch speeds playback";
}

TEST_F(AudioSourceTest, AOneTimeClipStopsAtItsEndAndALoopWraps) {
    AudioSource* once = NewSource("Once", &song);
    AudioSource* looped = NewSource("Loop", &song);
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    // Seven steps make 1.75 s, one short of the song's 2 s. The eighth lands exactly on 2.0, which
    // already counts as the end: the source stops and its position returns to 0. The looped source
    // gets ten steps in all, and 2.5 - 2 leaves 0.5.
    Frames(7, kStep);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_FLOAT_EQ(once->time(), 1.75f);
    Frames(1, kStep);
    EXPECT_FALSE(once->isPlaying()) << "stopped at 2 s";
    EXPECT_FLOAT_EQ(once->time(), 0.0f);
    Frames(2, kStep);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_FLOAT_EQ(looped->time(), 0.5f) << "2.5 s wrapped";
}

TEST_F(AudioSourceTest, PlayStartsFromThePositionPauseKeepsItStopAndANewClipRewind) {
    AudioSource* s = NewSource("S", &song);
    s->SetTime(1.5f);
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 1.5f) << "a set position is where play starts";
    // Setting the position of a playing source moves it without stopping it: 0.5 plus one step
    // gives the 0.75 checked after the pause.
    s->SetTime(0.5f);
    Frames(1, kStep);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    Frames(2, kStep);
    EXPECT_FLOAT_EQ(s->time(), 0.75f) << "paused: no progress";
    // What Play does depends on the state: a stopped source starts from its set position, a paused
    // one goes on from where it was, and a playing one starts again from 0.
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.75f) << "play resumes a pause";
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.0f) << "play while playing restarts";
    Frames(1, kStep);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->Play();
    Frames(1, kStep);
    s->SetClip(&blip);
    EXPECT_FALSE(s->isPlaying()) << "a new clip stops the source";
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->SetTime(9);
    EXPECT_FLOAT_EQ(s->time(), 0.5f) << "kept within the clip";
    // Four calls of Play are counted: the start at 1.5 s, the resume, the restart and the one
    // after Stop. Resuming counts as a play, and changing the clip takes nothing off.
    EXPECT_EQ(s->playCount(), 4);
}

TEST_F(AudioSourceTest, OneShotsSoundOverTheClipAreCountedAndEndWithTheirClip) {
    AudioSource* s = NewSource("Effects", nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "nothing to play";
    s->PlayOneShot(&blip);
    s->PlayOneShot(&song, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip(), nullptr) << "a one-shot leaves the clip alone";
    // This is a running total, unlike oneShots(), which holds those still sounding. It stays at 2
    // after both the blip's end and Stop, and a null clip doesn't raise it.
    EXPECT_EQ(s->oneShotCount(), 2);
    EXPECT_EQ(s->lastOneShot(), &song);
    ASSERT_EQ(s->oneShots().size(), 2u);
    EXPECT_FLOAT_EQ(s->oneShots()[1].volumeScale, 0.5f);
    Frames(2, kStep);
    EXPECT_EQ(s->oneShots().size(), 1u) << "the 0.5 s blip has ended";
    s->Stop();
    EXPECT_FALSE(s->isPlaying()) << "stop silences the one-shots";
    s->PlayOneShot(nullptr);
    s->PlayOneShot(nullptr);
    EXPECT_EQ(s->oneShotCount(), 2);
    // The count covers the whole test, so the Play without a clip and the two null one-shots
    // logged a single warning between them.
    EXPECT_EQ(log.Count(LogType::Warning), 1u) << "one warning per source";
    EXPECT_TRUE(log.Contains("PlayOneShot without a clip"));
}

TEST_F(AudioSourceTest, OnlyActiveEnabledSourcesAreFoundAndDisablingStops) {
    AudioSource* a = NewSource("A", &song);
    AudioSource* b = NewSource("B", &song);
    AudioSource* c = NewSource("C", &song);
    a->Play();
    b->Play();
    b->gameObject()->SetActive(false);
    // There are two ways out of the list: b leaves because its game object is inactive, c because
    // the component itself is disabled.
    c->SetEnabled(false);
    EXPECT_EQ(AudioSource::AllActive(), std::vector<AudioSource*>{a});
    EXPECT_FALSE(b->isPlaying()) << "deactivating stops";
    b->gameObject()->SetActive(true);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(AudioSource::AllActive(), (std::vector<AudioSource*>{a, b}));
    DestroyImmediate(a->gameObject());
    EXPECT_EQ(AudioSource::AllActive(), std::vector<AudioSource*>{b});
    // Nothing is checked after this frame; it only has to run. A pointer to the destroyed source
    // left in the list would be used by the audio update here.
    Frames(1, kStep);
}

TEST_F(AudioSourceTest, AResetAppliesItsConfigurationAndStopsEverySource) {
    AudioSource* s = NewSource("S", &song);
    s->SetLoop(true);
    s->SetVolume(0.4f);
    s->Play();
    Frames(1, kStep);
    AudioConfiguration config;
    config.dspBufferSize = 512;
    config.numVirtualVoices = 64;
    AudioSettings::Reset(config);
    EXPECT_EQ(AudioSettings::GetConfiguration(), config);
    // The count is static, so the exact 1 here and the 0 in the next test hold only if it is back
    // at zero when each test starts.
    EXPECT_EQ(AudioSettings::resetCount(), 1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_EQ(s->clip(), &song) << "settings stay";
    EXPECT_FLOAT_EQ(s->volume(), 0.4f);
}

TEST_F(AudioSourceTest, AFailedResetThrowsItsReasonAndChangesNothing) {
    AudioSource* s = NewSource("S", &song);
    s->Play();
    const AudioConfiguration before = AudioSettings::GetConfiguration();
    AudioConfiguration odd;
    odd.dspBufferSize = 1000;
    AudioConfiguration few;
    few.numVirtualVoices = 8;
    // Each configuration differs from the defaults in one field, so a single bad value is enough
    // for a refusal.
    for (const AudioConfiguration& bad : {odd, few}) EXPECT_THROW(AudioSettings::Reset(bad), AudioResetError);
    // The hook makes the next reset fail although it passes the configuration already in force.
    // The same configuration is accepted at the end, once the hook is cleared.
    AudioSettings::FailResets("output device lost");
    try {
        AudioSettings::Reset(before);
        ADD_FAILURE() << "the hook makes it fail";
    } catch (const AudioResetError& e) {
        EXPECT_STREQ(e.what(), "output device lost");
    }
    EXPECT_TRUE(s->isPlaying()) << "a failed reset leaves the sources";
    EXPECT_EQ(AudioSettings::resetCount(), 0);
    AudioSettings::ClearResetFailure();
    AudioSettings::Reset(before);
    // Three resets have failed before this one, so only successful resets are counted.
    EXPECT_EQ(AudioSettings::resetCount(), 1);
}

}  // namespace
}  // namespace engine::testing
