/*
 * Collects a listener's event handlers, rejecting unsuitable member signatures at compile time and
 * storing the others in one type-erased form. Add classifies the member pointer's type, finds the
 * part of the listener that declares the member, and keeps its address, the member pointer's bytes
 * and a matching Invoke instantiation together. Calling a BoundHandler goes through that function,
 * which rebuilds the member pointer and casts the event to its concrete class. The cast is
 * unchecked, so a caller has to match the event against eventClass first.
 */
#pragma once
// The handler list a listener declares. A handler is a member returning void that takes
// exactly one event of a concrete class; a wrong signature does not compile.
#include <array>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "game/tools/Event.h"
#include "game/tools/IListener.h"

namespace Tallmoor {

enum class HandlerCheck { Ok, NotVoid, ParamCount, Abstract, NotEvent, RvalueParam, NotListener };

namespace detail {

template <class C, class P>
constexpr HandlerCheck CheckParam() {
    using Param = std::remove_cvref_t<P>;
    // Event has a pure virtual destructor, so a handler taking Event& ends as Abstract; an int
    // parameter is not abstract and ends as NotEvent.
    if constexpr (!std::is_base_of_v<IListener, C>)
        return HandlerCheck::NotListener;
    else if constexpr (std::is_abstract_v<Param>)
        return HandlerCheck::Abstract;
    else if constexpr (!std::is_base_of_v<Event, Param>)
        return HandlerCheck::NotEvent;
    else if constexpr (std::is_rvalue_reference_v<P>)
        return HandlerCheck::RvalueParam;
    else
        return HandlerCheck::Ok;
}

// In the order a wrong handler is reported.
template <class C, class R, class... P>
constexpr HandlerCheck CheckHandler() {
    // The count is settled before CheckParam is instantiated, because that takes exactly one
    // parameter type.
    if constexpr (!std::is_void_v<R>)
        return HandlerCheck::NotVoid;
    else if constexpr (sizeof...(P) != 1)
        return HandlerCheck::ParamCount;
    else
        return CheckParam<C, P...>();
}

// Whatever matches no specialization below, such as a free function pointer or a ref-qualified
// member, counts as NotListener.
template <class M>
struct HandlerTraits {
    static constexpr HandlerCheck check = HandlerCheck::NotListener;
};
template <class R, class C, class... P>
struct HandlerTraits<R (C::*)(P...)> {
    using Class = C;
    static constexpr HandlerCheck check = CheckHandler<C, R, P...>();
};
template <class R, class C, class... P>
struct HandlerTraits<R (C::*)(P...) const> : HandlerTraits<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct HandlerTraits<R (C::*)(P...) noexcept> : HandlerTraits<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct HandlerTraits<R (C::*)(P...) const noexcept> : HandlerTraits<R (C::*)(P...)> {};

// Left undefined for other shapes; Add names it only after the check gave Ok, so the member
// returns void and takes one parameter.
template <class M>
struct HandlerEvent;
template <class C, class P>
struct HandlerEvent<void (C::*)(P)> {
    using Type = std::remove_cvref_t<P>;
};
template <class C, class P>
struct HandlerEvent<void (C::*)(P) const> : HandlerEvent<void (C::*)(P)> {};
template <class C, class P>
struct HandlerEvent<void (C::*)(P) noexcept> : HandlerEvent<void (C::*)(P)> {};
template <class C, class P>
struct HandlerEvent<void (C::*)(P) const noexcept> : HandlerEvent<void (C::*)(P)> {};

}  // namespace detail

// One declared handler, bound to its listener.
struct BoundHandler {
    using MemberBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    // Taken without reference and const, so handlers for const E& and for E carry the same key.
    std::type_index eventClass;
    void* object;  // the listener, as the class that declares the handler
    void (*invoke)(void* object, Event& event, const MemberBytes& member);
    MemberBytes member;

    void operator()(Event& event) const { invoke(object, event, member); }
};

class EventHandlers {
public:
    explicit EventHandlers(IListener* listener) : listener_(listener) {}

    template <class M>
    static constexpr HandlerCheck Check = detail::HandlerTraits<M>::check;

    template <class M>
    void Add(M method) {
        constexpr HandlerCheck check = Check<M>;
        if constexpr (check == HandlerCheck::NotListener) {
            static_assert(check != HandlerCheck::NotListener, "a handler is a member of the listener class");
        } else if constexpr (check == HandlerCheck::NotVoid) {
            static_assert(check != HandlerCheck::NotVoid, "a handler returns void");
        } else if constexpr (check == HandlerCheck::ParamCount) {
            static_assert(check != HandlerCheck::ParamCount, "方法: handler 的参数数量不为1!");
        } else if constexpr (check == HandlerCheck::Abstract) {
            static_assert(check != HandlerCheck::Abstract, "方法: handler 未使用可实例化参数!");
        } else if constexpr (check == HandlerCheck::NotEvent) {
            static_assert(check != HandlerCheck::NotEvent, "方法: handler 的参数未继承于Event!");
        } else if constexpr (check == HandlerCheck::RvalueParam) {
            static_assert(check != HandlerCheck::RvalueParam, "a handler takes its event by reference or value");
        } else {
            using C = typename detail::HandlerTraits<M>::Class;
            using E = typename detail::HandlerEvent<M>::Type;
            static_assert(sizeof(M) <= sizeof(BoundHandler::MemberBytes), "member pointer larger than expected");
            // C is the class that declares the member, which may be a base of the listener's own
            // class. With multiple inheritance that part can lie at another address, so the
            // pointer is adjusted here, before it becomes void*. A null listener gives null too
            // and throws.
            C* object = dynamic_cast<C*>(listener_);
            if (!object) throw std::logic_error("EventHandlers::Add: the handler belongs to another listener class");
            BoundHandler handler{typeid(E), object, &Invoke<C, E, M>, {}};
            std::memcpy(handler.member.data(), &method, sizeof method);
            handlers_.push_back(handler);
        }
    }

    const std::vector<BoundHandler>& Handlers() const { return handlers_; }

private:
    // Must be instantiated with the types Add stored: the void* is only valid cast back to the
    // same C, and the bytes only copied back into the same M.
    template <class C, class E, class M>
    static void Invoke(void* object, Event& event, const BoundHandler::MemberBytes& member) {
        M method = nullptr;
        std::memcpy(&method, member.data(), sizeof method);
        (static_cast<C*>(object)->*method)(static_cast<E&>(event));
    }

    // Not owned; the listener has to outlive the bound handlers, which hold its raw address.
    IListener* listener_;
    std::vector<BoundHandler> handlers_;
};

}  // namespace Tallmoor
