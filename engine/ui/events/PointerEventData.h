#pragma once
// One pointer (a finger or a mouse button) as the event system tracks it from frame to
// frame, handed to every pointer handler. Handlers may write it: a press position moved in
// a down handler is the one the drag threshold is measured from.
#include <vector>

#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/events/BaseEventData.h"

namespace engine {

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    using BaseEventData::BaseEventData;

    // Finger ids for touches; MOUSE_LEFT_ID and the others for the mouse buttons.
    static constexpr int MOUSE_LEFT_ID = -1;
    static constexpr int MOUSE_RIGHT_ID = -2;
    static constexpr int MOUSE_MIDDLE_ID = -3;

    int pointerId = MOUSE_LEFT_ID;
    Vector2 position;       // screen pixels
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;  // where the press went down
    InputButton button = InputButton::Left;

    // The object under the pointer that took the enter events, and the objects between it
    // and the root that did too.
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;
    // The handler of the press (a down or, failing that, a click handler), the object that
    // was hit, and the press handler of the pointer's previous press.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    // The drag handler of the press; `dragging` once the drag threshold was passed.
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    bool useDragThreshold = true;
    // Cleared when the press turns into someone else's drag.
    bool eligibleForClick = false;
    // Presses on one handler less than 0.3 s apart count up; unscaled time of the last.
    int clickCount = 0;
    float clickTime = 0;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

}  // namespace engine
