#pragma once
// A text from the dictionary by key, formatted with optional arguments, shown on the
// object's legacy text (with the language's font) or else its rich-text label.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/util/FormatArg.h"
#include "game/Scripts/AppFramework/Localization/LocalizationBase.h"

namespace Tallmoor {

class LocalizationText : public LocalizationBase {
    ENGINE_OBJECT(LocalizationText, LocalizationBase)
public:
    const std::string& path() const { return path_; }
    const std::optional<std::vector<engine::FormatArg>>& args() const { return args_; }

    // Each re-applies at once with the current language.
    void SetPath(std::string path);
    void SetArgs(std::optional<std::vector<engine::FormatArg>> args);

    void SetText(const std::string& text);
    // A missing key, or an empty path, keeps what is shown.
    void Trigger(const std::string& language) override;

    static void Bind(engine::TypeBuilder<LocalizationText>& b);

protected:
    // On the object's legacy text or rich-text label; a warning when it has neither.
    void SetTextOn(engine::GameObject* object, const std::string& text) const;

    std::string path_;
    std::optional<std::vector<engine::FormatArg>> args_;
};

}  // namespace Tallmoor
