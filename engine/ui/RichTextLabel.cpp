/*
 * Holds the label's text settings and measures the text through TextLayout. A setter that really
 * changes something marks the graphic dirty, and each measurement builds fresh settings from the
 * current fields, so no cached result can go stale.
 */
#include "engine/ui/RichTextLabel.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace engine {

ENGINE_REGISTER(RichTextLabel, "engine.RichTextLabel")

void RichTextLabel::SetText(std::string value) {
    // An equal value returns early, which spares a needless rebuild.
    if (text_ == value) return;
    text_ = std::move(value);
    SetAllDirty();
}

std::string RichTextLabel::GetParsedText() const { return RichText::Strip(text_); }

void RichTextLabel::SetFont(Font* font) {
    if (font_.Get() == font) return;
    font_ = Ref<Font>(font);
    SetAllDirty();
}

void RichTextLabel::SetFontSize(float value) {
    if (fontSize_ == value) return;
    fontSize_ = value;
    SetAllDirty();
}

void RichTextLabel::SetAlignment(TextAnchor value) {
    if (alignment_ == value) return;
    alignment_ = value;
    // Alignment is not part of Settings(), so it cannot change the measured size; only the
    // vertices are marked.
    SetVerticesDirty();
}

void RichTextLabel::SetEnableWordWrapping(bool value) {
    if (enableWordWrapping_ == value) return;
    enableWordWrapping_ = value;
    SetAllDirty();
}

TextSettings RichTextLabel::Settings(bool wrap) const {
    TextSettings s;
    s.font = font_.Get();
    // A negative size is measured as 0, though the field keeps it.
    s.fontSize = fontSize_ > 0 ? fontSize_ : 0;
    s.color = color();
    s.richText = true;
    s.wrap = wrap;
    s.wrapWidth = RectOf(transform()).width;
    return s;
}

std::vector<TextLine> RichTextLabel::GenerateLines() const {
    return TextLayout::Lines(text_, Settings(enableWordWrapping_));
}

// Measured unwrapped, so the answer does not depend on the width the label has now.
float RichTextLabel::preferredWidth() const { return TextLayout::Width(TextLayout::Lines(text_, Settings(false))); }

// Wraps at the rectangle's present width when wrapping is on, so the width must be settled before
// this is asked.
float RichTextLabel::preferredHeight() const { return TextLayout::Height(GenerateLines(), 1); }

void RichTextLabel::Bind(TypeBuilder<RichTextLabel>& b) {
    b.Field("text", &RichTextLabel::text_)
        .Field("font", &RichTextLabel::font_)
        .Field("fontSize", &RichTextLabel::fontSize_)
        .Field("alignment", &RichTextLabel::alignment_)
        .Field("enableWordWrapping", &RichTextLabel::enableWordWrapping_);
    b.Method("set_text", &RichTextLabel::SetText);
}

}  // namespace engine
