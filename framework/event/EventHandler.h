#pragma once
// A handler of pool events that carries an identity, so that the one who subscribed it can
// remove it again without keeping the token: a bound member is the same handler as another
// binding of the same member on the same object; a handler made from a function is the
// same as its copies only.
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "framework/event/GameEventArgs.h"

namespace framework {

class EventHandler {
public:
    using Callback = std::function<void(const void* sender, const GameEventArgs& e)>;

    EventHandler() = default;

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, EventHandler> &&
             std::is_invocable_v<F&, const void*, const GameEventArgs&>)
        EventHandler(F&& fn)  // NOLINT: implicit, so a lambda can be passed where a handler is asked
        : callback_(std::forward<F>(fn)), identity_(std::make_shared<Unique>()) {}

    // `target->*member` as a handler; the identity is (target, member).
    template <class C, class M>
    static EventHandler Bind(C* target, M member) {
        static_assert(std::is_member_function_pointer_v<M>, "Bind takes a member function");
        EventHandler h;
        h.callback_ = [target, member](const void* sender, const GameEventArgs& e) {
            std::invoke(member, target, sender, e);
        };
        h.identity_ = std::make_shared<Member<C, M>>(target, member);
        return h;
    }

    explicit operator bool() const { return static_cast<bool>(callback_); }
    void operator()(const void* sender, const GameEventArgs& e) const { callback_(sender, e); }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        if (a.identity_ == b.identity_) return true;
        return a.identity_ && b.identity_ && a.identity_->Equals(*b.identity_);
    }

private:
    struct Identity {
        virtual ~Identity() = default;
        virtual bool Equals(const Identity& other) const = 0;
    };
    struct Unique : Identity {
        bool Equals(const Identity& other) const override { return this == &other; }
    };
    template <class C, class M>
    struct Member : Identity {
        Member(C* t, M m) : target(t), member(m) {}
        bool Equals(const Identity& other) const override {
            if (typeid(other) != typeid(*this)) return false;
            const auto& o = static_cast<const Member&>(other);
            return o.target == target && o.member == member;
        }
        C* target;
        M member;
    };

    Callback callback_;
    std::shared_ptr<const Identity> identity_;
};

}  // namespace framework
