/*
 * Turns the two toggles into stored settings and live muting, and the buttons into tracked calls.
 * A change runs through one listener: report the press, store the value, then mute or unmute both
 * the audio manager's source and the sound group. OnOpen goes the other way and copies the stored
 * values to the toggles without setting off those listeners.
 */
#include "game/Scripts/UIForm/UIFormSettingsLogic.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "framework/sound/Sound.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "game/Scripts/SingleManager/AudioManager.h"
#include "game/Scripts/SingleManager/Review.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormLanguageLogic.h"
#include "game/sdk/facade/Ombrix.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormSettingsLogic, "Tallmoor.UIFormSettingsLogic")

namespace {

void MuteGroup(const char* name, bool mute) {
    // A group that is not found is passed over.
    if (framework::SoundGroup* group = framework::Sound::GetSoundGroup(name)) group->SetMute(mute);
}

// The word becomes part of the tracked text, so its spelling with a capital letter has to stay the
// same for the reports to match.
const char* Bool(bool value) { return value ? "True" : "False"; }

}  // namespace

void UIFormSettingsLogic::Bind(engine::TypeBuilder<UIFormSettingsLogic>& b) {
    b.Field("tog_music", &UIFormSettingsLogic::tog_music)
        .Field("tog_sound", &UIFormSettingsLogic::tog_sound)
        .Field("btn_language", &UIFormSettingsLogic::btn_language)
        .Field("btn_review", &UIFormSettingsLogic::btn_review)
        .Field("btn_rush", &UIFormSettingsLogic::btn_rush)
        .Field("btn_privacy", &UIFormSettingsLogic::btn_privacy)
        .Field("btn_terms", &UIFormSettingsLogic::btn_terms);
}

void UIFormSettingsLogic::ApplyMusic(bool value) {
    PlayerSetting::MUSIC->Value(value);
    // The setting says on, the audio wants muted, so the value is inverted: true stored gives mute
    // false. It is read back from the setting, so the audio follows what was stored.
    const bool mute = !PlayerSetting::MUSIC->Value();
    // Without an audio manager or its source the setting is still stored and the group below still
    // muted.
    if (AudioManager* audio = AudioManager::SafeInst()) {
        if (engine::AudioSource* music = audio->AudioMusic()) music->SetMute(mute);
    }
    MuteGroup("Music", mute);
}

void UIFormSettingsLogic::ApplySound(bool value) {
    PlayerSetting::SOUND->Value(value);
    const bool mute = !PlayerSetting::SOUND->Value();
    if (AudioManager* audio = AudioManager::SafeInst()) {
        if (engine::AudioSource* effect = audio->AudioEffect()) effect->SetMute(mute);
    }
    // The source and the group are muted separately; leaving one out would leave its sounds
    // playing with the toggle off.
    MuteGroup("Sound", mute);
}

void UIFormSettingsLogic::Report(const std::string& suffix) {
    Track::Inst()->Event("all_button", {"position_click", DisplayName() + suffix});
}

void UIFormSettingsLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    engine::Ref<UIFormSettingsLogic> self(this);
    if (tog_music) {
        tog_music->onValueChanged.AddListener([self](bool value) {
            if (!self) return;
            self->Report(std::string(MUSIC_SUFFIX) + Bool(value));
            // Called without self because the method is static and works on shared settings and
            // audio alone.
            ApplyMusic(value);
        });
    }
    if (tog_sound) {
        tog_sound->onValueChanged.AddListener([self](bool value) {
            if (!self) return;
            self->Report(std::string(SOUND_SUFFIX) + Bool(value));
            ApplySound(value);
        });
    }
    if (btn_language) {
        btn_language->onClick.AddListener([self] {
            if (!self) return;
            self->Report(LANGUAGE_SUFFIX);
            UIFormHelper::OpenUIForm<UIFormLanguageLogic>();
        });
    }
    if (btn_review) {
        btn_review->onClick.AddListener([self] {
            if (!self) return;
            self->Report(REVIEW_SUFFIX);
            Track::Inst()->ZorvikEvent("button_click", Ombrix::TrackParameters{{"button_id", "rate"}});
            // The press is tracked both ways even when there is no Review to open.
            if (Review* review = Review::Inst()) review->Open();
        });
    }
    // Shared wiring for buttons that only report and then call a plain function. The suffix is
    // kept as a bare pointer for as long as the listener lives, so pass a constant and not the
    // text of a temporary string.
    const auto native = [self](engine::Button* button, const char* suffix, void (*call)()) {
        if (!button) return;
        button->onClick.AddListener([self, suffix, call] {
            if (!self) return;
            self->Report(suffix);
            call();
        });
    };
    native(btn_rush.Get(), RUSH_SUFFIX, &Ombrix::Ombrix::ShowFeedback);
    native(btn_privacy.Get(), PRIVACY_SUFFIX, &Ombrix::Ombrix::ShowPrivatePolicy);
    native(btn_terms.Get(), TERMS_SUFFIX, &Ombrix::Ombrix::ShowTerms);
}

void UIFormSettingsLogic::OnOpen(const std::any& userData) {
    UIFormBaseLogic::OnOpen(userData);
    // A notifying set would run the listeners above, which would report a press nobody made and
    // store the value again. Refreshing on each open also picks up a setting changed elsewhere
    // since the last one.
    if (tog_music) tog_music->SetIsOnWithoutNotify(PlayerSetting::MUSIC->Value());
    if (tog_sound) tog_sound->SetIsOnWithoutNotify(PlayerSetting::SOUND->Value());
}

}  // namespace Tallmoor
