/*
 * Refers to the sending system through a Ref, so an event that outlives it finds none.
 */
#include "engine/ui/events/BaseEventData.h"

#include "engine/ui/events/EventSystem.h"

namespace engine {

BaseEventData::BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}

EventSystem* BaseEventData::eventSystem() const { return eventSystem_.Get(); }

GameObject* BaseEventData::selectedObject() const {
    EventSystem* system = eventSystem_.Get();
    return system ? system->currentSelectedGameObject() : nullptr;
}

void BaseEventData::SetSelectedObject(GameObject* selected) {
    // Passes this event on, so select and deselect handlers receive it rather than a fresh one.
    if (EventSystem* system = eventSystem_.Get()) system->SetSelectedGameObject(selected, this);
}

}  // namespace engine
