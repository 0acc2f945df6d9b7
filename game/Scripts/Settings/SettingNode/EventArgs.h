#pragma once
// The game's base for events on the framework's event pool: one id per class T.
//
//   EventPool::Subscribe(EventArgs<SettingNodeChangeEvent<>>::EVENT_ID, handler);
#include "framework/event/GameEventArgs.h"

namespace Tallmoor {

namespace detail {

// Reads as T's id; the id itself is taken on first use, so that no static
// initialisation order can see it unset.
template <class T>
struct EventIdOf {
    operator int() const { return framework::EventId<T>(); }  // NOLINT: reads as the id
};

}  // namespace detail

template <class T>
class EventArgs : public framework::GameEventArgs {
public:
    static constexpr detail::EventIdOf<T> EVENT_ID{};

    int Id() const override { return EVENT_ID; }
};

}  // namespace Tallmoor
