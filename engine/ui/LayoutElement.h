/*
 * Holds authored layout sizes that LayoutUtility reads through ILayoutElement, and an ignore flag
 * that LayoutGroup checks when it gathers its children. Nothing is computed here: the values are
 * constants until a setter changes one and marks the rectangle dirty.
 */
#pragma once
// Overrides the layout sizes of its object (priority 1 beats the graphics' own sizes),
// or takes the object out of its parent's layout.
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
    ENGINE_OBJECT(LayoutElement, UIBehaviour)
public:
    bool ignoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool value);

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    // −1: no preference.
    float minWidth() const override { return minWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredWidth() const override { return preferredWidth_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }
    void SetMinWidth(float v) { Set(minWidth_, v); }
    void SetMinHeight(float v) { Set(minHeight_, v); }
    void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
    void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
    void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
    void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
    void SetLayoutPriority(int v);

    static void Bind(TypeBuilder<LayoutElement>& b);

protected:
    // Readers skip elements that are not active and enabled, so switching this one on or off
    // changes the result just as a setter does.
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void Set(float& field, float v);
    void SetDirty();

    bool ignoreLayout_ = false;
    // A negative size is passed over and the object's other elements decide. Zero is a real answer
    // and would override them.
    float minWidth_ = -1;
    float minHeight_ = -1;
    float preferredWidth_ = -1;
    float preferredHeight_ = -1;
    float flexibleWidth_ = -1;
    float flexibleHeight_ = -1;
    // Image reports priority 0, so a preferred width of 50 here beats an image's 200.
    int layoutPriority_ = 1;
};

}  // namespace engine
