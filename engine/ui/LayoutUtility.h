#pragma once
// Reads the layout sizes of a rectangle from the layout elements on its object.
#include <functional>

namespace engine {

class ILayoutElement;
class RectTransform;

class LayoutUtility {
public:
    // Axis 0 is horizontal, 1 vertical.
    static float GetMinSize(const RectTransform* rect, int axis);
    // Never below the minimum size.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }

    // The winning value among the live elements of the object, or `defaultValue`.
    static float GetLayoutProperty(const RectTransform* rect,
                                   const std::function<float(const ILayoutElement&)>& property, float defaultValue);
};

}  // namespace engine
