#pragma once
// A callback that knows who it is, so that it can be removed again: a member bound to an
// object is the same callback as another binding of that member to that object, a plain
// function is itself, and a lambda is the callback object it was wrapped in (copies share
// that identity). std::function alone cannot be compared.
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Tallmoor {

template <class Sig>
class Callback;

template <class R, class... A>
class Callback<R(A...)> {
public:
    using Function = R (*)(A...);

    Callback() = default;

    Callback(Function fn) {
        if (!fn) return;
        fn_ = std::make_shared<const std::function<R(A...)>>(fn);
        std::memcpy(key_.code.data(), &fn, sizeof fn);
    }

    // A lambda or other callable: a new identity, shared by the copies of this callback.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && !std::is_pointer_v<std::decay_t<F>> &&
             std::is_invocable_r_v<R, F&, A...>) Callback(F&& fn)
        : fn_(std::make_shared<const std::function<R(A...)>>(std::forward<F>(fn))) {
        key_.object = fn_.get();
    }

    template <class C>
    static Callback Bind(C* object, R (C::*method)(A...)) {
        return Bound(object, method,
                     [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); });
    }
    template <class C>
    static Callback Bind(const C* object, R (C::*method)(A...) const) {
        return Bound(object, method,
                     [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); });
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }

    // Calling an empty callback throws std::bad_function_call.
    R operator()(A... args) const {
        if (!fn_) throw std::bad_function_call();
        return (*fn_)(std::forward<A>(args)...);
    }

    bool operator==(const Callback& other) const { return key_ == other.key_; }

private:
    struct Key {
        const void* object = nullptr;
        // The bytes of the member or function pointer; zero for lambdas.
        std::array<unsigned char, 2 * sizeof(void*)> code{};
        bool operator==(const Key&) const = default;
    };

    template <class O, class M, class F>
    static Callback Bound(O* object, M method, F&& call) {
        static_assert(sizeof(M) <= sizeof(Key::code), "member pointer larger than expected");
        if (!object || !method) throw std::invalid_argument("Callback::Bind needs an object and a method");
        Callback cb;
        cb.fn_ = std::make_shared<const std::function<R(A...)>>(std::forward<F>(call));
        cb.key_.object = object;
        std::memcpy(cb.key_.code.data(), &method, sizeof method);
        return cb;
    }

    std::shared_ptr<const std::function<R(A...)>> fn_;
    Key key_;
};

// An action passed as an open argument or list entry: a std::function, a Callback or a plain
// function pointer (an empty one of either stays empty); none when the value is none of them.
inline std::optional<std::function<void()>> ActionFromAny(const std::any& value) {
    if (const auto* action = std::any_cast<std::function<void()>>(&value)) return *action;
    if (const auto* callback = std::any_cast<Callback<void()>>(&value)) {
        if (!*callback) return std::function<void()>();
        return std::function<void()>([callback = *callback] { callback(); });
    }
    if (const auto* function = std::any_cast<void (*)()>(&value)) {
        if (!*function) return std::function<void()>();
        return std::function<void()>(*function);
    }
    return std::nullopt;
}

}  // namespace Tallmoor
