#pragma once
// The language popup ("UIForm_Language"): one toggle row per offered language, each label
// in its own language and font. Picking a row only notes the choice; closing the popup
// stores it and reloads the dictionaries when it differs from the stored language.
#include <any>
#include <string>
#include <vector>

#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "game/Scripts/AppFramework/Localization/Language.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class UIFormLanguageLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormLanguageLogic, UIFormBaseLogic)
public:
    static constexpr const char* SELECT_SUFFIX = "-点击设置语言-";
    static constexpr const char* LIST_KEY = "UIForm.Settings.LanguageList.";

    // Authored. disableLanguages is kept for the asset; the offered list is every language
    // not in LocalizationHelper::BLACK_LANGUAGE.
    std::vector<Language> disableLanguages;
    engine::Ref<engine::ToggleGroup> toggleGroup;
    engine::Ref<engine::Toggle> nodePreset;
    // The language chosen in the popup, by name; applied on Close.
    std::string selectLanguage;

    // The rows built at set-up, in language order.
    const std::vector<engine::Ref<engine::Toggle>>& Rows() const { return rows; }

    void Close() override;

    static void Bind(engine::TypeBuilder<UIFormLanguageLogic>& b);

protected:
    void OnInit(const std::any& userData) override;

private:
    void AddRow(const std::string& language);

    std::vector<engine::Ref<engine::Toggle>> rows;
    // Names of the rows built without their font, for one warning.
    std::string missingFonts;
};

}  // namespace Tallmoor
