/*
 * Sizes the object's rectangle to its content's minimum or preferred size, each axis by its own
 * mode. It is registered with LayoutRebuilder from enable to disable, and the horizontal and
 * vertical layout callbacks both end in Fit. A mode change doesn't resize at once: it marks the
 * rectangle for rebuild.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(ContentSizeFitter, "engine.ContentSizeFitter")

void ContentSizeFitter::Fit(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    // Leaves this axis's size as it stands, while the other may still be fitted.
    if (mode == FitMode::Unconstrained) return;
    const float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    // Setting the same mode again asks for no rebuild.
    if (horizontalFit_ == mode) return;
    horizontalFit_ = mode;
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (verticalFit_ == mode) return;
    verticalFit_ = mode;
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void ContentSizeFitter::OnEnable() { LayoutRebuilder::RegisterController(this); }

void ContentSizeFitter::OnDisable() { LayoutRebuilder::UnregisterController(this); }

void ContentSizeFitter::Bind(TypeBuilder<ContentSizeFitter>& b) {
    b.Field("horizontalFit", &ContentSizeFitter::horizontalFit_).Field("verticalFit", &ContentSizeFitter::verticalFit_);
}

}  // namespace engine
