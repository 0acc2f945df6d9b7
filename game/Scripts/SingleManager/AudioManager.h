#pragma once
// The game's two own audio sources, effects on "SoundEffect" and music on "Music": one-shot
// effects, the music of the current form, fades on game time, and a reset of the audio
// system that puts every playing source back where it was.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"
#include "game/tools/EventManager.h"
#include "game/tools/MonoSingle.h"

namespace Tallmoor {

class AudioManager : public MonoSingle<AudioManager> {
    ENGINE_OBJECT(AudioManager, MonoSingle<AudioManager>)
public:
    // The music of one form, by its form-table name.
    struct PanelMusic {
        std::string uiFormName;
        engine::Ref<engine::AudioClip> music;
        static void Bind(engine::RecordBuilder<PanelMusic>& b);
    };

    // A source as the audio reset found it.
    struct AudioSourceState {
        bool IsPlaying = false;
        float Time = 0;
        float Volume = 1;
        engine::Ref<engine::AudioClip> Clip;
        bool Loop = false;
        float Pitch = 1;
    };

    // Authored on the scene's manager object.
    engine::Ref<engine::AudioClip> defaultMusic;
    engine::Ref<engine::AudioClip> clickMusic;
    std::vector<PanelMusic> panelMusics;

    engine::AudioSource* AudioEffect() const { return audioEffect.Get(); }
    engine::AudioSource* AudioMusic() const { return audioMusic.Get(); }

    // Settings to the sources, the default music, then the music follows the forms.
    void Setup() override;
    // Volumes and mutes of the two sources from the player's settings.
    void UpdateData();
    // A child object named `audioName` with a new source.
    engine::AudioSource* AddAudio(const std::string& audioName);

    // Once on the effect source, over whatever it plays.
    void PlayEffect(engine::Ref<engine::AudioClip> clip);
    // Looping: at once from the start. Not looping (with sound on): a 1 s fade out, then
    // the new clip fades in over 1 s.
    void PlayMusic(engine::Ref<engine::AudioClip> clip, bool loop);

    // Stops a playing source, fading it out over `transitionTime` seconds of game time,
    // then runs `action`. Does nothing to a source that is not playing.
    void PauseAudio(engine::Ref<engine::AudioSource> audioSource, float transitionTime,
                    std::function<void()> action = {});
    // Plays a stopped source, fading it in from silence, then runs `action`. Does
    // nothing to a source that is playing.
    void ContinueAudio(engine::Ref<engine::AudioSource> audioSource, float transitionTime,
                       std::function<void()> action = {});
    void PauseMusic(float transitionTime);
    void ContinueMusic(float transitionTime);

    // The audio reset: save and stop every source, reset the system, 0.1 s later restore.
    void SaveAllAudioSourceStates();
    void RestoreAllAudioSourceStates();
    engine::Routine SafeResetRoutine();
    void SafeReset();
    void ResetAudio();

    void CopyOriginConfig();
    engine::AudioConfiguration GetNewConfig() const { return originCfg; }
    static engine::AudioConfiguration GetPlatformSpecificConfig();

    static void Bind(engine::TypeBuilder<AudioManager>& b);

protected:
    void Initialization() override;
    void OnDestroy() override;

private:
    void OnUIFormChange(Event& e);

    engine::Ref<engine::AudioSource> audioEffect;
    engine::Ref<engine::AudioSource> audioMusic;
    // In the order found; a source destroyed since reads empty and is skipped.
    std::vector<std::pair<engine::Ref<engine::AudioSource>, AudioSourceState>> audioSourceStates;
    engine::AudioConfiguration originCfg;
    EventCallback musicListener;
    bool listening = false;
    // The reset waiting to restore, and whether its records are still to be put back.
    engine::Coroutine resetRoutine;
    bool restorePending = false;
};

}  // namespace Tallmoor
