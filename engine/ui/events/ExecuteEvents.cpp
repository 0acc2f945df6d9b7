/*
 * Decides whether a component may receive an event, and logs what a handler throws together with
 * the handler's type and name.
 */
#include "engine/ui/events/ExecuteEvents.h"

#include "engine/core/Log.h"

namespace engine::detail {

bool ShouldSendToComponent(const Component& component) {
    if (const auto* b = dynamic_cast<const Behaviour*>(&component)) return b->isActiveAndEnabled();
    // A component without an object gets no events.
    return component.gameObject() && component.gameObject()->activeInHierarchy();
}

void LogHandlerException(const char* what, const Component* handler) {
    Log::Exception(what, handler ? "EventSystem: " + handler->GetType().Name() + " on '" + handler->GetName() + "'"
                                 : std::string("EventSystem: a destroyed handler"));
}

}  // namespace engine::detail
