#pragma once
// The pointer rules of the event system: one PointerEventData per finger and per mouse
// button, carried from frame to frame, and the order in which a press, a move and a
// release turn into events.
#include <map>
#include <memory>

#include "engine/input/Touch.h"
#include "engine/ui/events/PointerEventData.h"

namespace engine {

class EventSystem;

class PointerInput {
public:
    explicit PointerInput(EventSystem& system);

    // Touches in the order they went down, then the mouse when one is present.
    void Process();
    // Sends exit to everything the pointers are over and forgets every pointer.
    void Clear();
    const PointerEventData* Find(int pointerId) const;

private:
    std::shared_ptr<PointerEventData> Data(int pointerId, bool& created);
    void Raycast(PointerEventData& data) const;
    void ProcessTouch(const Touch& touch);
    void ProcessMouse();
    void Press(PointerEventData& data);
    void Release(PointerEventData& data, bool touch);
    void Move(PointerEventData& data);
    void Drag(PointerEventData& data);
    void ExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* over, BaseEventData& data);
    bool SystemAlive() const;

    Ref<EventSystem> system_;
    int dragThreshold_ = 10;
    std::map<int, std::shared_ptr<PointerEventData>> data_;
};

}  // namespace engine
