#pragma once
// An ordered list of handlers of one event, raised at once on the caller's thread. Within
// a raise, a handler added is called from the next raise on, and a handler removed is not
// called any more; an exception in a handler is logged and the next one runs.
#include <cstddef>
#include <memory>
#include <vector>

#include "framework/event/EventHandler.h"

namespace framework {

class EventHandlerList {
public:
    void Add(EventHandler handler);
    // Removes the earliest handler with that identity; false when there is none.
    bool Remove(const EventHandler& handler);
    std::size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

    void Raise(const void* sender, const GameEventArgs& e) const;

private:
    struct Entry {
        EventHandler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace framework
