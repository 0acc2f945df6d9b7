#pragma once
// Turns the frame's touches and mouse into pointer events on the interface canvas.
//
// Enabled systems queue up; the first of them is the current one and the only one that
// works. In the engine's input phase it finds, for each pointer, the topmost raycast target
// under it across every canvas (draw order, raycast targets and canvas groups honoured),
// and sends down, up, click, enter, exit, begin-drag, drag and end-drag to the nearest live
// handlers up the parents of what was hit. A drag begins once the pointer has moved
// `pixelDragThreshold` pixels from its press position. The mouse takes part once one has
// been injected; the mouse simulated from touches does not, so a touch is not sent twice.
#include <memory>
#include <vector>

#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class BaseEventData;
class PointerEventData;
class PointerInput;

class EventSystem : public UIBehaviour {
    ENGINE_OBJECT(EventSystem, UIBehaviour)
public:
    EventSystem();
    ~EventSystem() override;

    // The first enabled system, or none.
    static EventSystem* current();
    // Moves an enabled system to the front of the queue.
    static void SetCurrent(EventSystem* system);
    // Forgets every system (a fresh world).
    static void ResetAll();

    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int value) { pixelDragThreshold_ = value < 0 ? 0 : value; }

    // The selected object gets select and deselect events; a press on anything that does
    // not take selection clears it.
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    bool alreadySelecting() const { return selecting_; }
    void SetSelectedGameObject(GameObject* selected, BaseEventData* eventData = nullptr);

    // Every hit under the pointer's position, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // Whether the pointer (a finger id or a mouse id) is over an object of the canvas.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // One pass over this frame's input; the engine runs it for the current system.
    void Process();

    static void Bind(TypeBuilder<EventSystem>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int pixelDragThreshold_ = 10;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    // Shared so that a pass in progress outlives a handler destroying the system.
    std::shared_ptr<PointerInput> pointers_;
};

}  // namespace engine
