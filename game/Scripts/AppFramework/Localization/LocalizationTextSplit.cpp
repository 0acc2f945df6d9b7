/*
 * Shares one dictionary text between two text components. Trigger fetches the raw text, has Split
 * cut it in two by word count, writes each part through the inherited SetTextOn, and last rebuilds
 * the layout group around the object, which needs the new texts in place.
 */
#include "game/Scripts/AppFramework/Localization/LocalizationTextSplit.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/localization/Localization.h"

namespace Tallmoor {

ENGINE_REGISTER(LocalizationTextSplit, "Tallmoor.LocalizationTextSplit")

void LocalizationTextSplit::Bind(engine::TypeBuilder<LocalizationTextSplit>& b) {
    b.Field("txtRight", &LocalizationTextSplit::txtRight_);
}

void LocalizationTextSplit::SetText(engine::GameObject* object, const std::string& text) { SetTextOn(object, text); }

bool LocalizationTextSplit::Split(const std::string& text, std::string& left, std::string& right) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        // A run of blanks gives empty pieces, which are skipped, so words end up joined by single
        // blanks: "a  b c" gives the words a, b and c, half is 1, left becomes "a" and right "b
        // c".
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // Returning before the clear leaves both outputs untouched when there are fewer than two
    // words.
    if (words.size() < 2) return false;
    const std::size_t half = words.size() / 2;
    left.clear();
    right.clear();
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string& side = i < half ? left : right;
        if (!side.empty()) side += ' ';
        side += words[i];
    }
    return true;
}

void LocalizationTextSplit::Trigger(const std::string&) {
    if (path_.empty() || !framework::Localization::HasRawString(path_)) return;
    std::string left;
    std::string right;
    if (Split(framework::Localization::GetRawString(path_), left, right)) {
        SetText(gameObject(), left);
        SetText(txtRight_ ? txtRight_->gameObject() : nullptr, right);
    } else {
        // Both texts keep what they show; the layout below is still rebuilt.
        engine::Log::Error("字符串长度不对");
    }
    // The nearest group, active or not: an outer one is not this text's layout.
    if (auto* group = gameObject()->GetComponentInParent<engine::HorizontalLayoutGroup>(true)) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(group->rectTransform());
    }
}

}  // namespace Tallmoor
