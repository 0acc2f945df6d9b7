#pragma once
// A text label drawn with a font. Its preferred width is the widest line without
// wrapping; its preferred height is that of its lines wrapped at the current width (when
// it wraps). Without a loaded font it measures as empty. The mesh is left to the
// renderer, which draws the glyphs of GenerateLines.
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
    ENGINE_OBJECT(Text, Graphic)
public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
    enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

    const std::string& text() const { return text_; }
    void SetText(std::string value);
    Font* font() const { return font_.Get(); }
    void SetFont(Font* font);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int value);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle value);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool value);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor value);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode value);

    // The lines as drawn in the current rectangle.
    std::vector<TextLine> GenerateLines() const;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

    static void Bind(TypeBuilder<Text>& b);

protected:
    void OnPopulateMesh(UIMesh& mesh) override { mesh.Clear(); }

private:
    TextSettings Settings(bool wrap) const;
    void Changed();

    std::string text_;
    Ref<Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1;
    bool richText_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
};

}  // namespace engine
