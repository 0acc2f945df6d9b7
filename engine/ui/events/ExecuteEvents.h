#pragma once
// Sends one event to the live handlers on an object, or to the nearest object up the
// parents that has one. An exception in a handler is logged and the other handlers still
// run. A handler may destroy or disable anything: each one is checked just before its call.
//   ExecuteEvents::Execute<IPointerClickHandler>(go, data, ExecuteEvents::pointerClickHandler);
#include <exception>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/events/EventInterfaces.h"
#include "engine/ui/events/PointerEventData.h"

namespace engine {

namespace detail {
// Behaviours while enabled on an active object; other components while their object is active.
bool ShouldSendToComponent(const Component& component);
// `handler` is none when the handler destroyed itself before it threw.
void LogHandlerException(const char* what, const Component* handler);
}  // namespace detail

class ExecuteEvents {
public:
    // Calls `fn(handler, data)` for every live component of `target` implementing I, in
    // component order. True when there was one.
    template <class I, class F>
    static bool Execute(GameObject* target, BaseEventData& data, F&& fn);
    // Execute on `root`, then its parents, up to the first object that handles I; that
    // object, or none (also when its handler destroyed it).
    template <class I, class F>
    static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& data, F&& fn);
    template <class I>
    static bool CanHandleEvent(const GameObject* go);
    // The first object from `root` up its parents with a live handler of I.
    template <class I>
    static GameObject* GetEventHandler(GameObject* root);

    // The usual calls, one per interface. Pointer events need a PointerEventData.
    static void pointerEnterHandler(IPointerEnterHandler& h, BaseEventData& d) { h.OnPointerEnter(Pointer(d)); }
    static void pointerExitHandler(IPointerExitHandler& h, BaseEventData& d) { h.OnPointerExit(Pointer(d)); }
    static void pointerDownHandler(IPointerDownHandler& h, BaseEventData& d) { h.OnPointerDown(Pointer(d)); }
    static void pointerUpHandler(IPointerUpHandler& h, BaseEventData& d) { h.OnPointerUp(Pointer(d)); }
    static void pointerClickHandler(IPointerClickHandler& h, BaseEventData& d) { h.OnPointerClick(Pointer(d)); }
    static void initializePotentialDrag(IInitializePotentialDragHandler& h, BaseEventData& d) {
        h.OnInitializePotentialDrag(Pointer(d));
    }
    static void beginDragHandler(IBeginDragHandler& h, BaseEventData& d) { h.OnBeginDrag(Pointer(d)); }
    static void dragHandler(IDragHandler& h, BaseEventData& d) { h.OnDrag(Pointer(d)); }
    static void endDragHandler(IEndDragHandler& h, BaseEventData& d) { h.OnEndDrag(Pointer(d)); }
    static void selectHandler(ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); }
    static void deselectHandler(IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); }

private:
    // Throws std::bad_cast for other data: a programming error, logged like any handler's.
    static PointerEventData& Pointer(BaseEventData& d) { return dynamic_cast<PointerEventData&>(d); }
};

template <class I, class F>
bool ExecuteEvents::Execute(GameObject* target, BaseEventData& data, F&& fn) {
    if (!target || !target->IsAlive()) return false;
    std::vector<std::pair<Ref<Component>, I*>> handlers;
    for (const auto& c : target->components()) {
        if (auto* h = dynamic_cast<I*>(c.get()); h && detail::ShouldSendToComponent(*c)) {
            handlers.emplace_back(Ref<Component>(c.get()), h);
        }
    }
    for (auto& [ref, handler] : handlers) {
        const Component* c = ref.Get();
        if (!c || !detail::ShouldSendToComponent(*c)) continue;
        try {
            fn(*handler, data);
        } catch (const std::exception& e) {
            detail::LogHandlerException(e.what(), ref.Get());
        } catch (...) {
            detail::LogHandlerException("unknown exception", ref.Get());
        }
    }
    return !handlers.empty();
}

template <class I, class F>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, BaseEventData& data, F&& fn) {
    GameObject* handler = GetEventHandler<I>(root);
    if (!handler) return nullptr;
    const Ref<GameObject> kept(handler);
    Execute<I>(handler, data, fn);
    return kept.Get();
}

template <class I>
bool ExecuteEvents::CanHandleEvent(const GameObject* go) {
    if (!go || !go->IsAlive()) return false;
    for (const auto& c : go->components()) {
        if (dynamic_cast<I*>(c.get()) && detail::ShouldSendToComponent(*c)) return true;
    }
    return false;
}

template <class I>
GameObject* ExecuteEvents::GetEventHandler(GameObject* root) {
    if (!root || !root->IsAlive()) return nullptr;
    for (Transform* t = root->transform(); t; t = t->parent()) {
        if (CanHandleEvent<I>(t->gameObject())) return t->gameObject();
    }
    return nullptr;
}

}  // namespace engine
