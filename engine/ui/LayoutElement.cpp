/*
 * Setters store a changed value and ask LayoutRebuilder for a rebuild, so a new size takes effect
 * when layout next runs, not on return. Setting a value that is already there does nothing, which
 * lets callers repeat a setter every frame without causing layout work.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(LayoutElement, "engine.LayoutElement")

void LayoutElement::SetDirty() {
    // On an object without a RectTransform there is nothing to lay out, so the value is just
    // stored.
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutElement::Set(float& field, float v) {
    if (field == v) return;
    field = v;
    SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool value) {
    if (ignoreLayout_ == value) return;
    ignoreLayout_ = value;
    SetDirty();
}

void LayoutElement::SetLayoutPriority(int v) {
    if (layoutPriority_ == v) return;
    layoutPriority_ = v;
    SetDirty();
}

void LayoutElement::Bind(TypeBuilder<LayoutElement>& b) {
    b.Field("ignoreLayout", &LayoutElement::ignoreLayout_)
        .Field("minWidth", &LayoutElement::minWidth_)
        .Field("minHeight", &LayoutElement::minHeight_)
        .Field("preferredWidth", &LayoutElement::preferredWidth_)
        .Field("preferredHeight", &LayoutElement::preferredHeight_)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth_)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight_)
        .Field("layoutPriority", &LayoutElement::layoutPriority_);
    b.Method("set_ignoreLayout", &LayoutElement::SetIgnoreLayout);
}

}  // namespace engine
