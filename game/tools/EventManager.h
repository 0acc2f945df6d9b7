#pragma once
// The studio event bus: synchronous, in process, main thread only. An event reaches the
// handlers and callbacks registered for its exact class, never those of its base classes.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/tools/Callback.h"
#include "game/tools/Event.h"
#include "game/tools/EventHandlers.h"
#include "game/tools/IListener.h"
#include "game/tools/Single.h"

namespace Tallmoor {

// A plain callback of one event class. Keep the object to remove the same callback later.
using EventCallback = Callback<void(Event&)>;

class EventManager final : public Single<EventManager> {
public:
    ~EventManager() override;

    // Registers every declared handler; a listener added twice is called twice per event.
    void AddListener(IListener* listener);
    // Removes the listener, with all its handlers, from the classes it declares handlers for.
    void RemoveListener(IListener* listener);

    // A set per event class: the same callback is held once.
    template <class T>
    void AddListener(EventCallback callback) {
        static_assert(std::is_base_of_v<Event, T>, "callbacks are registered for event classes");
        AddCallback(typeid(T), std::move(callback));
    }
    template <class T>
    void RemoveListener(const EventCallback& callback) {
        static_assert(std::is_base_of_v<Event, T>, "callbacks are registered for event classes");
        RemoveCallback(typeid(T), callback);
    }

    // Listeners in the order added, each one's handlers in declared order, then the callbacks.
    // Runs over the registrations as they were when the call began; an exception from a
    // handler ends the dispatch and reaches the caller.
    void Call(Event& callEvent);
    void Call(Event&& callEvent) { Call(callEvent); }

private:
    friend class Single<EventManager>;
    friend class IListener;

    struct Registration {
        IListener* listener;
        std::shared_ptr<IListener::Life> life;
        std::vector<BoundHandler> handlers;
    };
    struct Step {
        const IListener::Life* life;
        BoundHandler handler;
    };
    struct ListenerList {
        std::vector<Registration> registrations;
        std::vector<Step> steps;  // every handler in call order, flat for the dispatch
    };
    using CallbackList = std::vector<EventCallback>;

    // Lists are replaced, never changed in place, so a dispatch can keep walking its own.
    struct Channel {
        std::unique_ptr<const ListenerList> listeners;
        std::unique_ptr<const CallbackList> callbacks;
    };

    EventManager();

    // From a listener's destructor: drops it from every class.
    static void Forget(IListener* listener);

    void AddCallback(std::type_index eventClass, EventCallback callback);
    void RemoveCallback(std::type_index eventClass, const EventCallback& callback);
    void DropListener(Channel& channel, const IListener* listener);
    static std::unique_ptr<const ListenerList> MakeList(std::vector<Registration> registrations);
    template <class List>
    void Replace(std::unique_ptr<const List>& slot, std::unique_ptr<const List> next);
    Channel* Find(const std::type_info& eventClass);

    std::unordered_map<std::type_index, Channel> channels_;
    // Channels by type_info address, ahead of the hashed lookup; cleared when a channel goes.
    std::vector<std::pair<const std::type_info*, Channel*>> recent_;
    int dispatching_ = 0;
    // Lists replaced while a dispatch may still walk them; freed when the outermost ends.
    std::vector<std::shared_ptr<const void>> retired_;

    inline static EventManager* current_ = nullptr;
};

}  // namespace Tallmoor
