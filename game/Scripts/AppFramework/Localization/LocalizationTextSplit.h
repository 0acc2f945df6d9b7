#pragma once
// One dictionary text split at blanks over two texts: the first half of the words on its
// own object, the rest on txtRight (an odd count puts the extra word on the right).
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/Scripts/AppFramework/Localization/LocalizationText.h"

namespace Tallmoor {

class LocalizationTextSplit : public LocalizationText {
    ENGINE_OBJECT(LocalizationTextSplit, LocalizationText)
public:
    engine::Text* txtRight() const { return txtRight_.Get(); }
    void SetTxtRight(engine::Text* text) { txtRight_ = text; }

    void SetText(engine::GameObject* object, const std::string& text);
    void Trigger(const std::string& language) override;

    // The (left, right) texts of a dictionary text; nothing under two words.
    static bool Split(const std::string& text, std::string& left, std::string& right);

    static void Bind(engine::TypeBuilder<LocalizationTextSplit>& b);

private:
    engine::Ref<engine::Text> txtRight_;
};

}  // namespace Tallmoor
