#pragma once
// What the device-input components share: one bus callback per component, registered for
// one event class while the component is live, and answers raised on the next tick of the
// game-time timer, never inside the bus dispatch.
#include "engine/events/InspectorEvent.h"
#include "game/tools/DelayGame.h"
#include "game/tools/EventManager.h"

namespace Tallmoor {

template <class E>
class NativeEventRegistration {
public:
    template <class C>
    void Make(C* owner, void (C::*handler)(Event&)) {
        callback_ = EventCallback::Bind(owner, handler);
    }
    void Add() {
        if (callback_) EventManager::Inst()->AddListener<E>(callback_);
    }
    void Remove() {
        if (callback_) EventManager::Inst()->RemoveListener<E>(callback_);
    }

private:
    EventCallback callback_;
};

// Raises `event` of `owner` in the next tick, unless the owner has been destroyed by then.
template <class C>
void RaiseNextFrame(C* owner, engine::InspectorEvent<> C::*event) {
    const engine::Ref<C> alive(owner);
    DelayGame::Add(
        [alive, event] {
            if (C* o = alive.Get()) (o->*event).Invoke();
        },
        0, engine::Ref<engine::Object>(owner));
}

}  // namespace Tallmoor
