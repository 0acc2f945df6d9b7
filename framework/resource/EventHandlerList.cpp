/*
 * Keeps the handlers in the order they were added, as shared entries, so that a raise can walk its
 * own copy of the list while handlers add or remove others.
 */
#include "framework/resource/EventHandlerList.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"

namespace framework {

void EventHandlerList::Add(EventHandler handler) {
    if (!handler) throw std::invalid_argument("EventHandlerList: the handler is empty");
    entries_.push_back(std::make_shared<Entry>(Entry{std::move(handler)}));
}

bool EventHandlerList::Remove(const EventHandler& handler) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->handler == handler; });
    if (it == entries_.end()) return false;
    (*it)->removed = true;
    // Erasing alone would not stop a raise under way, whose copy still holds the entry; the flag
    // does.
    entries_.erase(it);
    return true;
}

void EventHandlerList::Raise(const void* sender, const GameEventArgs& e) const {
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        if (entry->removed) continue;
        engine::GuardedCall("EventHandlerList.Raise", [&] { entry->handler(sender, e); });
    }
}

}  // namespace framework
