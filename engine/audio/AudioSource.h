#pragma once
// A simulated audio source: a clip, its playback position and the usual controls.
//
// Playback follows the frame's unscaled time (times the pitch), as audio does: a time
// scale of 0 does not freeze it. The position advances once per frame, before the
// updates, by that frame's time; a source that is not looping stops at the clip's end
// (position back to 0), a looping one wraps. A negative pitch plays backwards.
//
// Play starts from the current position (0 after Stop, at the end of the clip or when
// the clip is changed; SetTime moves it), and restarts from 0 when already playing.
// Pause keeps the position; Play or UnPause resumes. PlayOneShot sounds the clip over
// whatever plays, at volume × volumeScale, without touching clip, position or loop;
// Stop silences the one-shots too. isPlaying is true while the clip or a one-shot sounds.
// Disabling the component or deactivating its object stops it. playOnAwake (false unless
// authored) plays the clip each time the source is enabled.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Behaviour {
    ENGINE_OBJECT(AudioSource, Behaviour)
public:
    // One sounding PlayOneShot.
    struct OneShot {
        Ref<AudioClip> clip;
        float volumeScale = 1;
        float time = 0;
    };

    AudioClip* clip() const { return clip_.Get(); }
    // A different clip stops the source and puts the position back to 0.
    void SetClip(AudioClip* clip);
    // In [0, 1].
    float volume() const { return volume_; }
    void SetVolume(float value);
    bool mute() const { return mute_; }
    void SetMute(bool value) { mute_ = value; }
    bool loop() const { return loop_; }
    void SetLoop(bool value) { loop_ = value; }
    // In [-3, 3].
    float pitch() const { return pitch_; }
    void SetPitch(float value);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    // Playback position in seconds, kept within the clip.
    float time() const { return time_; }
    void SetTime(float seconds);

    bool isPlaying() const;
    // Playing the clip but paused.
    bool isPaused() const { return paused_; }

    // Without a clip nothing plays.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Without a clip nothing sounds (one warning per source).
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);

    // The one-shots still sounding, oldest first.
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    // Every PlayOneShot since creation, and the last clip given to it.
    int oneShotCount() const { return oneShotCount_; }
    AudioClip* lastOneShot() const { return lastOneShot_.Get(); }
    // Every Play that started the clip since creation.
    int playCount() const { return playCount_; }
    // What a listener would hear of the clip: 0 when muted or not playing.
    float audibleVolume() const;

    static void Bind(TypeBuilder<AudioSource>& b);

    // The engine's frame hook: advances every live source by dt seconds of real time.
    static void UpdateAll(float dt);
    // Every source in the loaded scenes that is active and enabled.
    static std::vector<AudioSource*> AllActive();
    static void ResetAll();
    // Stops every source at once (what a reset of the audio system does to them).
    static void StopAll();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Advance(float dt);
    void StopPlayback();

    Ref<AudioClip> clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    float pitch_ = 1;
    bool playOnAwake_ = false;
    float time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<OneShot> oneShots_;
    int oneShotCount_ = 0;
    Ref<AudioClip> lastOneShot_;
    int playCount_ = 0;
    bool warnedNoOneShotClip_ = false;
};

}  // namespace engine
