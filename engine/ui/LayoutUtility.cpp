/*
 * Several components on one object may each report a size; GetLayoutProperty picks one, and the
 * other methods choose which property it asks for. The highest priority with a non-negative value
 * wins, and equal priorities give the larger value.
 */
#include "engine/ui/LayoutUtility.h"

#include <climits>

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Mathf.h"

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform* rect,
                                       const std::function<float(const ILayoutElement&)>& property,
                                       float defaultValue) {
    if (!rect || !rect->gameObject()) return defaultValue;
    float result = defaultValue;
    // Lower than ordinary priorities, so the first usable value replaces the default even when it
    // is smaller.
    int best = INT_MIN;
    for (const auto& c : rect->gameObject()->components()) {
        const auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e) continue;
        if (const auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        const int priority = e->layoutPriority();
        if (priority < best) continue;
        const float value = property(*e);
        // Skipped before best is raised, so an element with no preference does not block lower
        // ones: priority 1 with -1 and priority 0 with 120 give 120.
        if (value < 0) continue;
        if (priority > best) {
            result = value;
            best = priority;
        } else if (value > result) {
            // Same priority: 80 and 120 give 120, whatever the component order.
            result = value;
        }
    }
    return result;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const float preferred = axis == 0 ? GetLayoutProperty(
                                            rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                                      : GetLayoutProperty(
                                            rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
    // Minimum and preferred may come from different elements and disagree: minimum 100 with
    // preferred 60 gives 100.
    return Mathf::Max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

}  // namespace engine
