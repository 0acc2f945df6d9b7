/*
 * Bids for a width only when the text would reach wrapWidth, and reads the text anew at each
 * horizontal layout pass.
 */
#include "game/Scripts/Component/UI/TextContentSizeFitter.h"

#include "engine/core/TypeBuilder.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(TextContentSizeFitter, "Tallmoor.TextContentSizeFitter")

void TextContentSizeFitter::Bind(engine::TypeBuilder<TextContentSizeFitter>& b) {
    b.Field("wrapWidth", &TextContentSizeFitter::wrapWidth);
}

void TextContentSizeFitter::CalculateLayoutInputHorizontal() {
    const auto* text = GetComponent<engine::Text>();
    if (!text) {
        // Once per component: layout asks on every rebuild.
        if (!warned_) Logger::Warn("[TextContentSizeFitter] '" + gameObject()->name() + "' has no text.");
        warned_ = true;
        preferredWidth_ = -1;
        return;
    }
    // With wrapWidth 300, a text that wants 420 or 300 gives 300, and one that wants 299 gives -1.
    // This replaces a value set through SetPreferredWidth.
    preferredWidth_ = text->preferredWidth() >= static_cast<float>(wrapWidth) ? static_cast<float>(wrapWidth) : -1;
}

void TextContentSizeFitter::SetDirty() {
    if (engine::RectTransform* rt = rectTransform()) engine::LayoutRebuilder::MarkLayoutForRebuild(rt);
}

}  // namespace Tallmoor
