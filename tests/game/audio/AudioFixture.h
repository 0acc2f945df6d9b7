#pragma once
// The game's own form assets, the game-time timer, the "Music" and "Sound" groups, and an
// audio manager with three clips: the home track as default music, a calm track, a click.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "framework/sound/Sound.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "game/Scripts/SingleManager/AudioManager.h"
#include "game/tools/DelayGame.h"
#include "tests/game/uiform/UIFormFixture.h"

namespace audio_test {

using Tallmoor::AudioManager;
using Tallmoor::PlayerSetting;

class AudioFixture : public uiform_test::UIFormFixture {
protected:
    void SetUp() override {
        UIFormFixture::SetUp();
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        framework::Sound::AddSoundGroup("Music");
        framework::Sound::AddSoundGroup("Sound");
        Tallmoor::DelayGame::Inst();
        // A music volume whose fractions are exact.
        PlayerSetting::MUSIC_VALUE->Value(0.5f);
        audio = AudioManager::Inst();
        audio->defaultMusic = &home;
        audio->clickMusic = &click;
    }

    engine::AudioSource* Music() const { return audio->AudioMusic(); }
    engine::AudioSource* Effect() const { return audio->AudioEffect(); }
    static framework::SoundGroup* MusicGroup() { return framework::Sound::GetSoundGroup("Music"); }

    engine::AudioClip home{"home", 30.0f};
    engine::AudioClip calm{"calm", 30.0f};
    engine::AudioClip click{"click", 0.1f};
    AudioManager* audio = nullptr;
};

}  // namespace audio_test
