/*
 * Plays effects and music through two sources created as children of the manager, and resets the
 * engine's audio system without losing what was playing. Initialization has to run before Setup,
 * which applies the player's settings, starts the default music and listens for form changes. From
 * then on a form change picks a clip and passes it to PlayMusic. Fades run as DelayGame callbacks
 * that receive the time remaining. SafeReset saves, resets, waits and restores, and these steps
 * share audioSourceStates and restorePending.
 */
#include "game/Scripts/SingleManager/AudioManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"
#include "game/Scripts/UIForm/UIFormChangeEvent.h"
#include "game/tools/DelayGame.h"

namespace Tallmoor {

ENGINE_REGISTER(AudioManager, "Tallmoor.AudioManager")

namespace {

// Both halves of the non-looping music change last this long.
constexpr float MUSIC_FADE_TIME = 1.0f;
// Game time between the audio system's reset and putting the sources back.
constexpr float RESET_RESTORE_DELAY = 0.1f;

// Read again on each fade step, so a volume change in the settings takes effect in the middle of a
// music fade.
float MusicValue() { return PlayerSetting::MUSIC_VALUE->Value(); }

}  // namespace

void AudioManager::PanelMusic::Bind(engine::RecordBuilder<PanelMusic>& b) {
    b.Field("uiFormName", &PanelMusic::uiFormName).Field("music", &PanelMusic::music);
}

void AudioManager::Bind(engine::TypeBuilder<AudioManager>& b) {
    b.Field("defaultMusic", &AudioManager::defaultMusic)
        .Field("clickMusic", &AudioManager::clickMusic)
        .Field("panelMusics", &AudioManager::panelMusics);
    b.Method("PauseMusic", &AudioManager::PauseMusic)
        .Method("ContinueMusic", &AudioManager::ContinueMusic)
        .Method("SafeReset", &AudioManager::SafeReset)
        .Method("ResetAudio", &AudioManager::ResetAudio);
}

void AudioManager::Initialization() {
    originCfg = engine::AudioSettings::GetConfiguration();
    audioEffect = engine::Ref<engine::AudioSource>(AddAudio("SoundEffect"));
    audioMusic = engine::Ref<engine::AudioSource>(AddAudio("Music"));
}

engine::AudioSource* AudioManager::AddAudio(const std::string& audioName) {
    engine::GameObject* child = engine::GameObject::Create(audioName, transform());
    return child->AddComponent<engine::AudioSource>();
}

void AudioManager::Setup() {
    UpdateData();
    if (defaultMusic) PlayMusic(defaultMusic, true);
    audioSourceStates.clear();
    // A repeated Setup must not add a second listener, or each form change would be handled twice.
    if (!listening) {
        musicListener = EventCallback::Bind(this, &AudioManager::OnUIFormChange);
        EventManager::Inst()->AddListener<UIFormChangeEvent>(musicListener);
        listening = true;
    }
}

void AudioManager::OnDestroy() {
    if (listening) {
        EventManager::Inst()->RemoveListener<UIFormChangeEvent>(musicListener);
        listening = false;
    }
    MonoSingle<AudioManager>::OnDestroy();
}

void AudioManager::UpdateData() {
    if (engine::AudioSource* music = audioMusic.Get()) {
        music->SetVolume(MusicValue());
        music->SetMute(!PlayerSetting::MUSIC->Value());
    }
    if (engine::AudioSource* effect = audioEffect.Get()) {
        effect->SetVolume(PlayerSetting::SOUND_VALUE->Value());
        effect->SetMute(!PlayerSetting::SOUND->Value());
    }
}

void AudioManager::OnUIFormChange(Event&) {
    // The form is looked up from the current logic, not from the event. A form without a table
    // name leaves the music alone, while a named form missing from panelMusics gets defaultMusic.
    const UIFormInfo& info = UIFormHelper::GetUIInfoFromLogic(UIFormBaseLogic::currentLogic());
    if (info.name.empty()) return;
    engine::Ref<engine::AudioClip> clip = defaultMusic;
    // The last entry for the form wins.
    for (auto it = panelMusics.rbegin(); it != panelMusics.rend(); ++it) {
        if (it->uiFormName == info.name) {
            clip = it->music;
            break;
        }
    }
    engine::AudioSource* music = audioMusic.Get();
    // Moving between forms that share a clip lets it play on; PlayMusic would start it again from
    // the beginning.
    if (!music || music->clip() == clip.Get()) return;
    PlayMusic(clip, true);
}

void AudioManager::PlayEffect(engine::Ref<engine::AudioClip> clip) {
    if (engine::AudioSource* effect = audioEffect.Get()) effect->PlayOneShot(clip.Get());
}

void AudioManager::PlayMusic(engine::Ref<engine::AudioClip> clip, bool loop) {
    engine::AudioSource* music = audioMusic.Get();
    if (!music) return;
    // A non-looping clip takes this direct path too when sound is off. The volume is set again
    // because an earlier fade may have left it lowered.
    if (loop || !PlayerSetting::SOUND->Value()) {
        music->SetVolume(MusicValue());
        music->SetClip(clip.Get());
        music->SetLoop(loop);
        music->Stop();
        music->Play();
        return;
    }
    // The callbacks hold a Ref and look the source up on each call, since it may be destroyed
    // during the two seconds of fading.
    engine::Ref<engine::AudioSource> source = audioMusic;
    DelayGame::Add(
        [source, clip](float remaining) {
            engine::AudioSource* s = source.Get();
            if (!s) return;
            if (remaining > 0) {
                s->SetVolume(MusicValue() * std::clamp(remaining, 0.0f, 1.0f));
                return;
            }
            // The clip changes only now, at the end of the fade out, and starts at the volume the
            // last step left. The second delay then raises it: with 0.25 s left and a music value
            // of 0.8 the volume is 0.6.
            DelayGame::Add(
                [source](float left) {
                    engine::AudioSource* in = source.Get();
                    if (!in) return;
                    in->SetVolume(left > 0 ? MusicValue() * std::clamp(1 - left, 0.0f, 1.0f) : MusicValue());
                },
                MUSIC_FADE_TIME, engine::Ref<engine::Object>(source));
            s->SetClip(clip.Get());
            s->SetLoop(false);
            s->Stop();
            s->Play();
        },
        MUSIC_FADE_TIME, engine::Ref<engine::Object>(source));
}

void AudioManager::PauseAudio(engine::Ref<engine::AudioSource> audioSource, float transitionTime,
                              std::function<void()> action) {
    engine::AudioSource* s = audioSource.Get();
    if (!s || !s->isPlaying()) return;
    // Written as a negation so that a NaN time also takes the immediate path instead of reaching
    // the division by transitionTime.
    if (!(transitionTime > 0)) {
        s->Stop();
        if (action) action();
        return;
    }
    const float volume = s->volume();
    DelayGame::Add(
        [audioSource, volume, transitionTime, action](float remaining) {
            engine::AudioSource* src = audioSource.Get();
            if (!src) return;
            if (remaining > 0) {
                src->SetVolume(volume * std::clamp(remaining / transitionTime, 0.0f, 1.0f));
                return;
            }
            src->Stop();
            // Put back once the source has stopped, because ContinueAudio reads the source's
            // volume as the level to fade in to; left at the faded value, the sound would come
            // back almost inaudible.
            src->SetVolume(volume);
            if (action) action();
        },
        transitionTime, engine::Ref<engine::Object>(audioSource));
}

void AudioManager::ContinueAudio(engine::Ref<engine::AudioSource> audioSource, float transitionTime,
                                 std::function<void()> action) {
    engine::AudioSource* s = audioSource.Get();
    if (!s || s->isPlaying()) return;
    if (!(transitionTime > 0)) {
        s->Play();
        if (action) action();
        return;
    }
    // Read before it is set to zero: this is the level the fade climbs to. From 0.8 over 2 s, 0.5
    // s remaining gives 0.8 * 1.5 / 2 = 0.6.
    const float volume = s->volume();
    s->SetVolume(0);
    s->Play();
    DelayGame::Add(
        [audioSource, volume, transitionTime, action](float remaining) {
            engine::AudioSource* src = audioSource.Get();
            if (!src) return;
            if (remaining > 0) {
                src->SetVolume(volume * std::clamp((transitionTime - remaining) / transitionTime, 0.0f, 1.0f));
                return;
            }
            src->SetVolume(volume);
            if (action) action();
        },
        transitionTime, engine::Ref<engine::Object>(audioSource));
}

void AudioManager::PauseMusic(float transitionTime) { PauseAudio(audioMusic, transitionTime); }

void AudioManager::ContinueMusic(float transitionTime) { ContinueAudio(audioMusic, transitionTime); }

void AudioManager::SaveAllAudioSourceStates() {
    // A reset that starts while an earlier one still waits to restore keeps the earlier
    // record of every source that has stayed silent since: that is the record that knows
    // it was playing.
    auto earlier = std::move(audioSourceStates);
    audioSourceStates.clear();
    // Once a restore has run, the old records are out of date, and a source that is silent now
    // should stay silent.
    if (!restorePending) earlier.clear();
    for (engine::AudioSource* source : engine::AudioSource::AllActive()) {
        AudioSourceState state{source->isPlaying(), source->time(),
                               source->volume(),    engine::Ref<engine::AudioClip>(source->clip()),
                               source->loop(),      source->pitch()};
        // For example, one reset records music at 12 s and stops it; a second reset 0.05 s later
        // finds it silent and takes the old record, so it still resumes at 12 s. A source started
        // in between keeps its fresh state.
        if (!state.IsPlaying) {
            for (const auto& [ref, old] : earlier) {
                if (ref.Get() == source) state = old;
            }
        }
        audioSourceStates.emplace_back(engine::Ref<engine::AudioSource>(source), state);
        source->Stop();
    }
}

void AudioManager::RestoreAllAudioSourceStates() {
    for (const auto& [ref, state] : audioSourceStates) {
        engine::AudioSource* source = ref.Get();
        if (!source) continue;
        source->SetClip(state.Clip.Get());
        source->SetVolume(state.Volume);
        source->SetLoop(state.Loop);
        source->SetPitch(state.Pitch);
        // A source that was silent gets its settings back but is not started.
        if (state.IsPlaying && state.Clip) {
            source->SetTime(state.Time);
            source->Play();
        }
    }
    restorePending = false;
}

engine::Routine AudioManager::SafeResetRoutine() {
    SaveAllAudioSourceStates();
    // Set after saving, since SaveAllAudioSourceStates reads the flag to learn whether an earlier
    // reset is still unrestored.
    restorePending = true;
    try {
        // An exception is only logged: the routine goes on to the restore, or the sources stopped
        // above would stay silent.
        engine::AudioSettings::Reset(originCfg);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Failed to reset with config: ") + e.what());
        engine::Log::Error("Failed to reset audio system with any configuration");
    }
    co_await engine::WaitForSeconds(RESET_RESTORE_DELAY);
    RestoreAllAudioSourceStates();
}

void AudioManager::SafeReset() {
    // Only the latest reset restores; an earlier one still waiting would put back what
    // the later one has just stopped.
    if (resetRoutine.IsRunning()) StopCoroutine(resetRoutine);
    resetRoutine = StartCoroutine(SafeResetRoutine());
}

void AudioManager::ResetAudio() { SafeReset(); }

void AudioManager::CopyOriginConfig() { originCfg = engine::AudioSettings::GetConfiguration(); }

// A fixed profile; SafeResetRoutine applies originCfg, not this one.
engine::AudioConfiguration AudioManager::GetPlatformSpecificConfig() {
    engine::AudioConfiguration config;
    config.speakerMode = engine::AudioSpeakerMode::Stereo;
    config.dspBufferSize = 512;
    config.sampleRate = 48000;
    config.numRealVoices = 32;
    config.numVirtualVoices = 64;
    return config;
}

}  // namespace Tallmoor
