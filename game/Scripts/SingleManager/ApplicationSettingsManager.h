#pragma once
// Pauses the game while a full-screen ad plays: game time stops and music is muted when
// the ad starts; both come back, with a reset of the audio system, when it closes.
//
// A scene object. It listens to AdManager::adPlayChanged only once the ad manager exists:
// it tries at Setup, at its first frame, and then every frame until the ad manager is
// there (and again should the ad manager be replaced), so where it is placed in the
// start scene does not matter.
//
// Pauses nest: a second ad that starts before the first has closed keeps the time scale
// recorded before the first, and only the close that matches the first start resumes.
#include "engine/core/Object.h"
#include "game/Scripts/Ad/AdManager.h"
#include "game/tools/MonoSingle.h"

namespace Tallmoor {

class ApplicationSettingsManager : public MonoSingle<ApplicationSettingsManager> {
    ENGINE_OBJECT(ApplicationSettingsManager, MonoSingle<ApplicationSettingsManager>)
public:
    void Setup() override;

    void SubscribeToAdEvents();
    void UnsubscribeFromAdEvents();
    // false: an interstitial or rewarded ad has started; true: it has closed.
    void OnAdPlayChanged(bool hasFocus);
    void HandleApplicationPause();
    void HandleApplicationResume();
    // Mutes the music source and the "Music" group; nothing while music is off.
    void SetAudioMute(bool mute);

    bool IsSubscribedToAdEvents() const { return _isSubscribedToAdEvents; }
    // Ads started and not yet closed.
    int PauseDepth() const { return pauseDepth; }
    float RecordedTimeScale() const { return _timeScale; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _timeScale = 1;
    bool _isSubscribedToAdEvents = false;
    int pauseDepth = 0;
    // The ad manager whose event holds the subscription.
    engine::Ref<AdManager> subscribedTo;
};

}  // namespace Tallmoor
