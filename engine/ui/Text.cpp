/*
 * Keeps a label's string and style, and measures it through TextLayout. The setters return early
 * on an equal value, so assigning the same value repeatedly dirties nothing. No measurement is
 * cached: GenerateLines and both preferred sizes lay the text out again from the current fields.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(Text, "engine.Text")

void Text::Changed() { SetAllDirty(); }

void Text::SetText(std::string value) {
    if (text_ == value) return;
    text_ = std::move(value);
    Changed();
}

void Text::SetFont(Font* font) {
    if (font_.Get() == font) return;
    font_ = Ref<Font>(font);
    Changed();
}

void Text::SetFontSize(int value) {
    if (fontSize_ == value) return;
    fontSize_ = value;
    Changed();
}

void Text::SetFontStyle(FontStyle value) {
    if (fontStyle_ == value) return;
    fontStyle_ = value;
    Changed();
}

void Text::SetLineSpacing(float value) {
    if (lineSpacing_ == value) return;
    lineSpacing_ = value;
    Changed();
}

void Text::SetSupportRichText(bool value) {
    if (richText_ == value) return;
    richText_ = value;
    Changed();
}

void Text::SetAlignment(TextAnchor value) {
    if (alignment_ == value) return;
    alignment_ = value;
    // Alignment is not part of TextSettings, so line breaks and sizes stay the same and dirtying
    // the vertices is enough.
    SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode value) {
    if (horizontalOverflow_ == value) return;
    horizontalOverflow_ = value;
    Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode value) {
    if (verticalOverflow_ == value) return;
    verticalOverflow_ = value;
    Changed();
}

TextSettings Text::Settings(bool wrap) const {
    TextSettings s;
    s.font = font_.Get();
    // A negative size is kept in the field but laid out as 0: after SetFontSize(-5), fontSize()
    // returns -5 and this gives 0.
    s.fontSize = static_cast<float>(fontSize_ > 0 ? fontSize_ : 0);
    s.color = color();
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.wrap = wrap;
    s.wrapWidth = RectOf(transform()).width;
    return s;
}

std::vector<TextLine> Text::GenerateLines() const {
    return TextLayout::Lines(text_, Settings(horizontalOverflow_ == HorizontalWrapMode::Wrap));
}

// Wrapping is off here whatever the overflow mode, so the result does not depend on the current
// width.
float Text::preferredWidth() const { return TextLayout::Width(TextLayout::Lines(text_, Settings(false))); }

// When wrapping, this depends on the current width, so the width must be settled before the height
// is read.
float Text::preferredHeight() const { return TextLayout::Height(GenerateLines(), lineSpacing_); }

void Text::Bind(TypeBuilder<Text>& b) {
    // Fields name the data members themselves, so a write through one does not pass through a
    // setter.
    b.Field("text", &Text::text_)
        .Field("font", &Text::font_)
        .Field("fontSize", &Text::fontSize_)
        .Field("fontStyle", &Text::fontStyle_)
        .Field("lineSpacing", &Text::lineSpacing_)
        .Field("richText", &Text::richText_)
        .Field("alignment", &Text::alignment_)
        .Field("horizontalOverflow", &Text::horizontalOverflow_)
        .Field("verticalOverflow", &Text::verticalOverflow_);
    b.Method("set_text", &Text::SetText).Method("set_font", &Text::SetFont).Method("set_fontSize", &Text::SetFontSize);
}

}  // namespace engine
