/*
 * Builds the language rows once, in OnInit, by cloning an authored template, and from then on the
 * rows write nothing but selectLanguage. Close compares that name with the stored setting and does
 * the costly part, saving and reloading, only on a difference. Languages are handled by name
 * throughout, both in the setting and in the text keys and font lookup.
 */
#include "game/Scripts/UIForm/UIFormLanguageLogic.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormLanguageLogic, "Tallmoor.UIFormLanguageLogic")

void UIFormLanguageLogic::Bind(engine::TypeBuilder<UIFormLanguageLogic>& b) {
    b.Field("disableLanguages", &UIFormLanguageLogic::disableLanguages)
        .Field("toggleGroup", &UIFormLanguageLogic::toggleGroup)
        .Field("nodePreset", &UIFormLanguageLogic::nodePreset)
        .Field("selectLanguage", &UIFormLanguageLogic::selectLanguage);
}

void UIFormLanguageLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    // Starts from the stored name, so closing without a pick finds no difference when a language
    // is stored.
    selectLanguage = PlayerSetting::LANGUAGE->Value().value_or("");
    if (!nodePreset || !toggleGroup) {
        Logger::Warn("UIForm_Language: no row template or toggle group; the language list stays empty");
        return;
    }
    const auto& black = LocalizationHelper::BLACK_LANGUAGE;
    for (Language language : AllLanguages()) {
        if (std::find(black.begin(), black.end(), language) != black.end()) continue;
        AddRow(ToString(language));
    }
    if (!missingFonts.empty()) {
        Logger::Warn("UIForm_Language: no font for " + missingFonts + "; those rows keep the default font");
        missingFonts.clear();
    }
    // Out of the group and the layout at once; the object goes at the end of the frame.
    nodePreset->gameObject()->SetActive(false);
    engine::Destroy(nodePreset->gameObject());
    // AddRow clones this template, so no row can be added after this point.
    nodePreset = nullptr;
}

void UIFormLanguageLogic::AddRow(const std::string& language) {
    engine::Toggle* row = engine::Instantiate(nodePreset.Get(), toggleGroup->transform());
    row->gameObject()->SetName(language);
    row->gameObject()->SetActive(true);
    row->SetGroup(toggleGroup.Get());
    if (engine::Text* label = row->GetComponentInChildren<engine::Text>()) {
        // The name is the last part of the key: a language named French would look up
        // UIForm.Settings.LanguageList.French.
        label->SetText(framework::Localization::GetRawString(LIST_KEY + language));
        const auto font = LocalizationHelper::Fonts.find(language);
        // A font entry may exist and still hold no font, so both are tested before use.
        if (font != LocalizationHelper::Fonts.end() && font->second) {
            label->SetFont(font->second.Get());
        } else {
            missingFonts += (missingFonts.empty() ? "" : ", ") + language;
        }
    }
    // Before the listener: showing the stored language sends nothing.
    row->SetIsOnWithoutNotify(PlayerSetting::LANGUAGE->Value() == language);
    engine::Ref<UIFormLanguageLogic> self(this);
    row->onValueChanged.AddListener([self, language](bool on) {
        // Only the row turning on counts. The row that turns off in exchange would otherwise put
        // its own name back as the choice.
        if (!self || !on) return;
        Track::Inst()->Event("all_button", {"position_click", self->DisplayName() + SELECT_SUFFIX + language});
        // The tracking call runs code outside this class, so the form is tested again before the
        // write.
        if (self) self->selectLanguage = language;
    });
    rows.emplace_back(row);
}

void UIFormLanguageLogic::Close() {
    UIFormBaseLogic::Close();
    // Picking another row and then going back to the stored one ends here, with no reload.
    if (PlayerSetting::LANGUAGE->Value() == selectLanguage) return;
    // LoadData is given no language, so the new one is stored before it runs.
    PlayerSetting::LANGUAGE->Value(selectLanguage);
    LocalizationHelper::LoadData();
}

}  // namespace Tallmoor
