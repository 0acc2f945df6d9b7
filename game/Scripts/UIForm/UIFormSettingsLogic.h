#pragma once
// The settings popup ("UIForm_Settings"): music and sound toggles shown from the stored
// settings on every open (without notice, so opening reports and stores nothing), and
// buttons to the language popup, the store page, feedback, privacy policy and terms.
#include <any>

#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class UIFormSettingsLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormSettingsLogic, UIFormBaseLogic)
public:
    static constexpr const char* MUSIC_SUFFIX = "-点击音乐-";
    static constexpr const char* SOUND_SUFFIX = "-点击音效-";
    static constexpr const char* LANGUAGE_SUFFIX = "-点击语言";
    static constexpr const char* REVIEW_SUFFIX = "-点击评价";
    static constexpr const char* RUSH_SUFFIX = "-点击反馈";
    static constexpr const char* PRIVACY_SUFFIX = "-点击隐私政策";
    static constexpr const char* TERMS_SUFFIX = "-点击服务条款";

    // Authored.
    engine::Ref<engine::Toggle> tog_music;
    engine::Ref<engine::Toggle> tog_sound;
    engine::Ref<engine::Button> btn_language;
    engine::Ref<engine::Button> btn_review;
    engine::Ref<engine::Button> btn_rush;
    engine::Ref<engine::Button> btn_privacy;
    engine::Ref<engine::Button> btn_terms;

    // Stores the value, then mutes or unmutes the source and its sound group from what
    // reads back.
    static void ApplyMusic(bool value);
    static void ApplySound(bool value);

    static void Bind(engine::TypeBuilder<UIFormSettingsLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

private:
    void Report(const std::string& suffix);
};

}  // namespace Tallmoor
