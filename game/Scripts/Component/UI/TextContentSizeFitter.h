#pragma once
// A text that keeps its natural width until it reaches wrapWidth, and wraps from there:
// a layout element that outbids the text's own preferred width only for long texts.
// With a content-size fitter on the same object a short text takes its natural width and
// a long one is held at wrapWidth, its height growing with its lines.
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace Tallmoor {

class TextContentSizeFitter : public engine::UIBehaviour, public engine::ILayoutElement {
    ENGINE_OBJECT(TextContentSizeFitter, engine::UIBehaviour)
public:
    // Authored: width from which the text wraps.
    int wrapWidth = 0;

    // Reads the text's preferred width: at least wrapWidth holds it there, anything
    // narrower leaves it to the text (no preference).
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override {}

    // −1: no preference.
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float value) { minWidth_ = value; }
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float value) { preferredWidth_ = value; }
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float value) { flexibleWidth_ = value; }
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float value) { minHeight_ = value; }
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float value) { preferredHeight_ = value; }
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float value) { flexibleHeight_ = value; }
    // Above the text's own 0.
    int layoutPriority() const override { return 1; }

    static void Bind(engine::TypeBuilder<TextContentSizeFitter>& b);

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void SetDirty();

    float minWidth_ = -1;
    float preferredWidth_ = -1;
    float flexibleWidth_ = -1;
    float minHeight_ = -1;
    float preferredHeight_ = -1;
    float flexibleHeight_ = -1;
    bool warned_ = false;
};

}  // namespace Tallmoor
