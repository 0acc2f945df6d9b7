/*
 * Delivers each event, on the caller's stack, to the handlers and callbacks stored in the channel
 * of its exact class. Every registration change builds a new list and swaps it in through Replace.
 * Call works from the list pointers it took at its start, so Replace parks a swapped-out list in
 * retired_ while dispatching_ is above zero. Find keeps raw channel pointers in recent_, which
 * must be cleared before a channel is erased.
 */
#include "game/tools/EventManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Tallmoor {

namespace {

// The declared handlers grouped by event class, classes in first-declared order.
std::vector<std::pair<std::type_index, std::vector<BoundHandler>>> ByClass(const EventHandlers& declared) {
    std::vector<std::pair<std::type_index, std::vector<BoundHandler>>> groups;
    for (const auto& handler : declared.Handlers()) {
        auto it =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == handler.eventClass; });
        if (it == groups.end()) {
            groups.emplace_back(handler.eventClass, std::vector<BoundHandler>());
            // Appending may reallocate the vector and invalidate iterators, so the new group's
            // position is taken afresh.
            it = std::prev(groups.end());
        }
        it->second.push_back(handler);
    }
    return groups;
}

}  // namespace

EventManager::EventManager() { current_ = this; }

EventManager::~EventManager() {
    // A newer bus may have taken current_ over already; its pointer must survive the old one's
    // destruction.
    if (current_ == this) current_ = nullptr;
}

template <class List>
void EventManager::Replace(std::unique_ptr<const List>& slot, std::unique_ptr<const List> next) {
    // The shared_ptr to void remembers the right deleter, so both kinds of list fit in one vector.
    // Outside a dispatch the assignment below frees the old list at once.
    if (dispatching_ > 0 && slot) retired_.push_back(std::shared_ptr<const void>(std::move(slot)));
    slot = std::move(next);
}

void EventManager::AddListener(IListener* listener) {
    if (!listener) throw std::invalid_argument("EventManager::AddListener: no listener");
    EventHandlers declared(listener);
    listener->DeclareHandlers(declared);
    // Set before any list changes, so the listener's destructor cleans up even if a later
    // allocation throws halfway.
    listener->added_ = true;
    for (auto& [eventClass, handlers] : ByClass(declared)) {
        Channel& channel = channels_[eventClass];
        std::vector<Registration> next;
        if (channel.listeners) next = channel.listeners->registrations;
        auto it = std::find_if(next.begin(), next.end(), [&](const Registration& r) { return r.listener == listener; });
        if (it != next.end()) {
            // A repeated add keeps the listener's first place: adding A, B, A calls A's handlers
            // twice and then B's.
            it->handlers.insert(it->handlers.end(), handlers.begin(), handlers.end());
        } else {
            next.push_back(Registration{listener, listener->life_, std::move(handlers)});
        }
        Replace(channel.listeners, MakeList(std::move(next)));
    }
}

void EventManager::RemoveListener(IListener* listener) {
    if (!listener) return;
    EventHandlers declared(listener);
    // The declarations are asked for again, so a class the listener no longer names keeps its
    // registration until the listener is destroyed.
    listener->DeclareHandlers(declared);
    for (const auto& group : ByClass(declared)) {
        auto it = channels_.find(group.first);
        if (it != channels_.end()) DropListener(it->second, listener);
    }
}

void EventManager::Forget(IListener* listener) {
    if (!current_) return;
    // By now the derived part of the listener is destroyed and DeclareHandlers can't be asked, so
    // every channel is searched. The loop relies on DropListener not erasing map entries.
    for (auto& entry : current_->channels_) current_->DropListener(entry.second, listener);
}

// The class's entry stays, also when it is left empty.
void EventManager::DropListener(Channel& channel, const IListener* listener) {
    if (!channel.listeners) return;
    const auto& list = channel.listeners->registrations;
    auto holds = [&](const Registration& r) { return r.listener == listener; };
    if (std::none_of(list.begin(), list.end(), holds)) return;
    std::vector<Registration> next;
    std::copy_if(list.begin(), list.end(), std::back_inserter(next), [&](const Registration& r) { return !holds(r); });
    Replace(channel.listeners, MakeList(std::move(next)));
}

std::unique_ptr<const EventManager::ListenerList> EventManager::MakeList(std::vector<Registration> registrations) {
    auto list = std::make_unique<ListenerList>();
    for (const auto& r : registrations) {
        // The raw life pointer stays valid because the registrations stored in the same list share
        // ownership of it.
        for (const auto& handler : r.handlers) list->steps.push_back(Step{r.life.get(), handler});
    }
    list->registrations = std::move(registrations);
    return list;
}

void EventManager::AddCallback(std::type_index eventClass, EventCallback callback) {
    if (!callback) return;
    Channel& channel = channels_[eventClass];
    if (channel.callbacks) {
        const auto& set = *channel.callbacks;
        if (std::find(set.begin(), set.end(), callback) != set.end()) return;
    }
    auto next =
        channel.callbacks ? std::make_unique<CallbackList>(*channel.callbacks) : std::make_unique<CallbackList>();
    next->push_back(std::move(callback));
    Replace<CallbackList>(channel.callbacks, std::move(next));
}

void EventManager::RemoveCallback(std::type_index eventClass, const EventCallback& callback) {
    auto it = channels_.find(eventClass);
    if (it == channels_.end() || !it->second.callbacks) return;
    Channel& channel = it->second;
    const auto& set = *channel.callbacks;
    auto found = std::find(set.begin(), set.end(), callback);
    if (found == set.end()) return;
    std::unique_ptr<CallbackList> next;
    // With a single callback next stays null, which empties the slot.
    if (set.size() > 1) {
        next = std::make_unique<CallbackList>();
        for (auto i = set.begin(); i != set.end(); ++i) {
            if (i != found) next->push_back(*i);
        }
    }
    // Removing the last callback removes the class's set.
    Replace<CallbackList>(channel.callbacks, std::move(next));
    if (!channel.listeners && !channel.callbacks) {
        // recent_ may point at the channel about to be erased; Find fills it again on demand.
        recent_.clear();
        channels_.erase(it);
    }
}

EventManager::Channel* EventManager::Find(const std::type_info& eventClass) {
    for (const auto& [type, channel] : recent_) {
        if (type == &eventClass) return channel;
    }
    auto it = channels_.find(std::type_index(eventClass));
    // A miss is not remembered, so a class registered later is found on its next event.
    if (it == channels_.end()) return nullptr;
    // Map nodes keep their address until erased.
    recent_.emplace_back(&eventClass, &it->second);
    return &it->second;
}

void EventManager::Call(Event& callEvent) {
    const Channel* channel = Find(typeid(callEvent));
    if (!channel) return;
    // Both pointers are read before any handler runs, since a handler may remove the last callback
    // and with it the channel itself.
    const ListenerList* listeners = channel->listeners.get();
    const CallbackList* callbacks = channel->callbacks.get();

    struct Scope {
        EventManager& bus;
        explicit Scope(EventManager& b) : bus(b) { ++bus.dispatching_; }
        // Also runs when a handler throws. In a nested Call the count only drops from 2 to 1, so
        // the outer dispatch keeps its lists.
        ~Scope() {
            if (--bus.dispatching_ == 0 && !bus.retired_.empty()) {
                // Moved to a local first, so retired_ is already empty when the old lists'
                // destructors run.
                auto old = std::move(bus.retired_);
                bus.retired_.clear();
            }
        }
    } scope(*this);

    if (listeners) {
        for (const auto& step : listeners->steps) {
            // A handler may have destroyed its own or a later listener.
            if (step.life->alive) step.handler(callEvent);
        }
    }
    if (callbacks) {
        for (const auto& callback : *callbacks) callback(callEvent);
    }
}

}  // namespace Tallmoor
