#include "game/Scripts/SingleManager/ApplicationSettingsManager.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "framework/sound/Sound.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "game/Scripts/SingleManager/AudioManager.h"

namespace Tallmoor {

ENGINE_REGISTER(ApplicationSettingsManager, "Tallmoor.ApplicationSettingsManager")

void ApplicationSettingsManager::Setup() {
    MonoSingle<ApplicationSettingsManager>::Setup();
    SubscribeToAdEvents();
}

void ApplicationSettingsManager::Start() {
    if (!_isSubscribedToAdEvents) SubscribeToAdEvents();
}

void ApplicationSettingsManager::Update() {
    // The ad manager is made by the preload procedure, frames after the scene's objects
    // start; a fresh one (the old destroyed) needs the subscription again.
    if (_isSubscribedToAdEvents && !subscribedTo) _isSubscribedToAdEvents = false;
    if (!_isSubscribedToAdEvents) SubscribeToAdEvents();
}

void ApplicationSettingsManager::OnDestroy() {
    UnsubscribeFromAdEvents();
    MonoSingle<ApplicationSettingsManager>::OnDestroy();
}

void ApplicationSettingsManager::SubscribeToAdEvents() {
    if (_isSubscribedToAdEvents || !AdManager::HasInstance()) return;
    AdManager* ads = AdManager::SafeInst();
    if (!ads) return;
    ads->adPlayChanged.Add(Callback<void(bool)>::Bind(this, &ApplicationSettingsManager::OnAdPlayChanged));
    subscribedTo = engine::Ref<AdManager>(ads);
    _isSubscribedToAdEvents = true;
}

void ApplicationSettingsManager::UnsubscribeFromAdEvents() {
    if (!_isSubscribedToAdEvents) return;
    if (AdManager* ads = AdManager::SafeInst(); ads && ads == subscribedTo.Get())
        ads->adPlayChanged.Remove(Callback<void(bool)>::Bind(this, &ApplicationSettingsManager::OnAdPlayChanged));
    subscribedTo.Reset();
    _isSubscribedToAdEvents = false;
}

void ApplicationSettingsManager::OnAdPlayChanged(bool hasFocus) {
    if (hasFocus)
        HandleApplicationResume();
    else
        HandleApplicationPause();
}

void ApplicationSettingsManager::HandleApplicationPause() {
    // Only the first of overlapping ads records: a later one would record the 0 that the
    // first set, and its close would leave game time stopped for good.
    if (pauseDepth++ == 0) {
        _timeScale = engine::Time::timeScale();
        SetAudioMute(true);
    }
    engine::Time::SetTimeScale(0);
}

void ApplicationSettingsManager::HandleApplicationResume() {
    if (pauseDepth > 1) {
        --pauseDepth;  // another ad is still up
        return;
    }
    pauseDepth = 0;
    engine::Time::SetTimeScale(_timeScale);
    if (AudioManager* audio = AudioManager::SafeInst()) audio->SafeReset();
    SetAudioMute(false);
}

void ApplicationSettingsManager::SetAudioMute(bool mute) {
    if (!PlayerSetting::MUSIC->Value()) return;
    if (AudioManager* audio = AudioManager::SafeInst()) {
        if (engine::AudioSource* music = audio->AudioMusic()) music->SetMute(mute);
    }
    if (framework::SoundGroup* group = framework::Sound::GetSoundGroup("Music")) group->SetMute(mute);
}

}  // namespace Tallmoor
