#pragma once
// The queued event pool. Fire queues an event from any thread; the queue is dispatched on
// the main thread once per frame, before the components' updates (so they see this
// frame's events), to the handlers of the event's id in subscription order. FireNow
// dispatches at once. After dispatch the event object goes back to the reference pool.
//
//   token = EventPool::Subscribe(EventId<LanguageChanged>(), EventHandler::Bind(this, &X::On));
//   EventPool::Fire(this, ReferencePool::Acquire<LanguageChanged>());
//
// Within one dispatch:
// - a handler subscribed during it is called from the next event on;
// - a handler unsubscribed during it is not called any more, not even for this event (its
//   owner may be gone);
// - an exception in a handler is logged and the next handler runs;
// - events fired during it wait for the next frame's dispatch.
#include <cstddef>
#include <cstdint>

#include "framework/event/EventHandler.h"
#include "framework/event/GameEventArgs.h"
#include "framework/reference/ReferencePool.h"

namespace framework {

class EventPool {
public:
    using Token = std::uint64_t;

    // Throws std::invalid_argument for an empty handler.
    static Token Subscribe(int id, EventHandler handler);
    // Each returns whether a subscription was removed. By handler, the earliest
    // subscription with that identity goes.
    static bool Unsubscribe(int id, Token token);
    static bool Unsubscribe(int id, const EventHandler& handler);
    static std::size_t SubscriberCount(int id);

    // Queues the event; any thread. Throws std::invalid_argument for a null event.
    static void Fire(const void* sender, Pooled<GameEventArgs> args);
    // Dispatches at once. On the main thread only: from another thread the event is queued
    // instead, with a warning.
    static void FireNow(const void* sender, Pooled<GameEventArgs> args);
    static std::size_t QueuedCount();

    // Dispatches what is queued now. The engine calls it every frame (before updates).
    static void Update();
    // Drops every subscription and queued event (the events go back to the pool).
    static void Reset();
};

}  // namespace framework
