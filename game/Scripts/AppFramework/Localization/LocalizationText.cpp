/*
 * Puts the dictionary text of path_ on a text component. SetPath and SetArgs store their value and
 * go through the base's Handler to Trigger, which fetches the text, formats it if arguments are
 * set, and hands it by SetText to SetTextOn, where the component is chosen.
 */
#include "game/Scripts/AppFramework/Localization/LocalizationText.h"

#include <utility>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Text.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LocalizationText, "Tallmoor.LocalizationText")

void LocalizationText::Bind(engine::TypeBuilder<LocalizationText>& b) { b.Field("path", &LocalizationText::path_); }

// The stored arguments stay, so a new path is shown with the old ones until SetArgs replaces them.
void LocalizationText::SetPath(std::string path) {
    path_ = std::move(path);
    Handler();
}

void LocalizationText::SetArgs(std::optional<std::vector<engine::FormatArg>> args) {
    args_ = std::move(args);
    Handler();
}

void LocalizationText::SetText(const std::string& text) { SetTextOn(gameObject(), text); }

void LocalizationText::Trigger(const std::string&) {
    if (path_.empty() || !framework::Localization::HasRawString(path_)) return;
    // Arguments that are set but empty still go through the formatting call; an unset optional
    // shows the raw text.
    SetText(args_ ? framework::Localization::GetStringList(path_, *args_)
                  : framework::Localization::GetRawString(path_));
}

void LocalizationText::SetTextOn(engine::GameObject* object, const std::string& text) const {
    if (object) {
        if (auto* label = object->GetComponent<engine::Text>()) {
            label->SetText(text);
            // While the fonts are still loading (or this language's failed) the font stays.
            const auto& fonts = LocalizationHelper::Fonts;
            auto it = fonts.find(PlayerSetting::LANGUAGE->Value().value_or(""));
            if (it != fonts.end()) label->SetFont(it->second.Get());
            return;
        }
        if (auto* rich = object->GetComponent<engine::RichTextLabel>()) {
            rich->SetText(text);
            return;
        }
    }
    // Also reached with a null object, which LocalizationTextSplit passes when it has no txtRight.
    Logger::Warn("未找到可替换的文本组件", object ? object->name() : std::string("null"), path_);
}

}  // namespace Tallmoor
