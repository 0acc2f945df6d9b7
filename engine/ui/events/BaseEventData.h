#pragma once
// What every event of the event system carries: the system that sent it and a used flag
// that handlers may set for the handlers after them.
#include "engine/core/Object.h"

namespace engine {

class EventSystem;
class GameObject;

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr);
    virtual ~BaseEventData() = default;

    // None once the system is gone.
    EventSystem* eventSystem() const;
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

    // The system's selection, or none without a system.
    GameObject* selectedObject() const;
    void SetSelectedObject(GameObject* selected);

private:
    Ref<EventSystem> eventSystem_;
    bool used_ = false;
};

}  // namespace engine
