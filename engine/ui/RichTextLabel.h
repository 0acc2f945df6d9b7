/*
 * The label answers layout queries on demand: preferred sizes are worked out from the current
 * fields whenever they are asked for, and the calculation passes have nothing to prepare. Setters
 * take care of the dirty marking, so code that changes a field must go through them.
 */
#pragma once
// A text label whose text always carries markup (<color=#888888>..</color>, <b>,
// <size=..>, see RichText): it keeps the text as written and measures the text as shown.
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class RichTextLabel : public Graphic, public ILayoutElement {
    ENGINE_OBJECT(RichTextLabel, Graphic)
public:
    // Refers to the label's own string, so copy it if it must outlive the next SetText().
    const std::string& text() const { return text_; }
    void SetText(std::string value);
    // The text without markup.
    std::string GetParsedText() const;
    Font* font() const { return font_.Get(); }
    void SetFont(Font* font);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float value);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor value);
    bool enableWordWrapping() const { return enableWordWrapping_; }
    void SetEnableWordWrapping(bool value);

    std::vector<TextLine> GenerateLines() const;

    // Empty because nothing is cached between the layout passes; preferredWidth() and
    // preferredHeight() measure directly.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

    static void Bind(TypeBuilder<RichTextLabel>& b);

protected:
    // Leaves the mesh empty, so the label adds no geometry through this path.
    void OnPopulateMesh(UIMesh& mesh) override { mesh.Clear(); }

private:
    TextSettings Settings(bool wrap) const;

    std::string text_;
    Ref<Font> font_;
    // Kept as given, even when negative; Settings() applies the lower bound.
    float fontSize_ = 36;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    // Affects GenerateLines() and the preferred height, but not the preferred width.
    bool enableWordWrapping_ = true;
};

}  // namespace engine
