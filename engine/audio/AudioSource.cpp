/*
 * Models playback as flags and positions; nothing here outputs sound. Sources join one shared live
 * set when enabled and leave it when disabled, and UpdateAll moves on the ones in that set through
 * Advance. The controls set the state, and the next Advance acts on it. Stopping, disabling,
 * changing the clip and reaching its end all go through StopPlayback, which also drops the
 * one-shots.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LiveSet.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_REGISTER(AudioSource, "engine.AudioSource")

namespace {

LiveSet<AudioSource>& Live() {
    static LiveSet<AudioSource> live;
    return live;
}

float Length(const AudioClip* clip) { return clip ? clip->length() : 0.0f; }

}  // namespace

void AudioSource::Bind(TypeBuilder<AudioSource>& b) {
    b.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("mute", &AudioSource::mute_)
        .Field("loop", &AudioSource::loop_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("playOnAwake", &AudioSource::playOnAwake_);
    b.Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

void AudioSource::SetClip(AudioClip* clip) {
    if (clip_.Get() == clip) return;
    StopPlayback();
    clip_ = Ref<AudioClip>(clip);
}

// NaN is tested first because std::clamp would return it unchanged.
void AudioSource::SetVolume(float value) { volume_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

void AudioSource::SetPitch(float value) { pitch_ = std::isnan(value) ? 1.0f : std::clamp(value, -3.0f, 3.0f); }

void AudioSource::SetTime(float seconds) {
    const float length = Length(clip_.Get());
    time_ = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, length);
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

// Only the clip counts: a source with nothing but a one-shot sounding is playing, yet gives 0
// here.
float AudioSource::audibleVolume() const { return mute_ || !playing_ || paused_ ? 0.0f : volume_; }

void AudioSource::Play() {
    AudioClip* c = clip_.Get();
    if (!c) return;
    // A paused source keeps its position here, so Play also resumes.
    if (playing_ && !paused_) time_ = 0;
    // Backwards from the very start begins at the end.
    if (pitch_ < 0 && time_ <= 0) time_ = c->length();
    playing_ = true;
    paused_ = false;
    ++playCount_;
}

void AudioSource::StopPlayback() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::Stop() { StopPlayback(); }

void AudioSource::Pause() {
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) {
        // Once per source: an unauthored click sound would otherwise warn at every tap.
        if (!warnedNoOneShotClip_) Log::Warning("AudioSource on '" + GetName() + "': PlayOneShot without a clip");
        warnedNoOneShotClip_ = true;
        return;
    }
    ++oneShotCount_;
    lastOneShot_ = Ref<AudioClip>(clip);
    oneShots_.push_back(OneShot{Ref<AudioClip>(clip), volumeScale, 0});
    paused_ = false;
}

void AudioSource::Advance(float dt) {
    // Written as !(dt > 0) so that NaN is refused along with 0 and negative steps.
    if (paused_ || !(dt > 0)) return;
    const float step = dt * pitch_;
    if (playing_) {
        const float length = Length(clip_.Get());
        // A zero length must not reach fmod below, which would give NaN.
        if (!clip_ || !(length > 0)) {
            // The clip went (unloaded) or has nothing to play.
            if (!loop_ || !clip_) StopPlayback();
        } else {
            time_ += step;
            if (time_ >= length || time_ < 0) {
                if (loop_) {
                    // fmod keeps the sign of the position: with a length of 3, 7 becomes 1, while
                    // -0.5 stays -0.5 and needs the length added to become 2.5.
                    time_ = std::fmod(time_, length);
                    if (time_ < 0) time_ += length;
                } else {
                    // StopPlayback clears the one-shots, but the end of the clip must not cut them
                    // off, so they are set aside and put back.
                    const bool keepShots = !oneShots_.empty();
                    auto shots = std::move(oneShots_);
                    StopPlayback();
                    if (keepShots) oneShots_ = std::move(shots);
                }
            }
        }
    }
    // One-shots run forwards even at a negative pitch: pitch -2 and dt 0.1 move each by 0.2.
    const float shotStep = std::abs(step);
    for (OneShot& shot : oneShots_) shot.time += shotStep;
    std::erase_if(oneShots_, [](const OneShot& s) { return !s.clip || s.time >= s.clip->length(); });
}

void AudioSource::Awake() {}

void AudioSource::OnEnable() {
    Live().Add(this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    StopPlayback();
    Live().Remove(this);
}

void AudioSource::OnDestroy() { Live().Remove(this); }

void AudioSource::UpdateAll(float dt) {
    Live().ForEachLive([dt](AudioSource& s) { s.Advance(dt); });
}

std::vector<AudioSource*> AudioSource::AllActive() { return Live().AllLive(); }

void AudioSource::StopAll() {
    for (AudioSource* s : AllActive()) s->StopPlayback();
}

// Forgets the sources without stopping them; one counts again once OnEnable adds it.
void AudioSource::ResetAll() { Live().Clear(); }

}  // namespace engine
