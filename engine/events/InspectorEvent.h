#pragma once
// The authored event of templates. Authored listeners name a target (an object or a
// component), an operation found by name in the class database, and either a fixed
// argument or the event's own one ("dynamic"); listeners added from code follow them.
// Raising the event calls every listener at once, authored ones first, in order.
// A 2D vector reaches code listeners only: no operation kind carries one, so an authored
// dynamic listener of such an event is called without an argument.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Transform;

struct InspectorListener {
    Ref<Object> target;
    std::string method;
    bool dynamic = false;  // takes the event's own argument
    Argument argument;     // the fixed one otherwise; kind None passes nothing
};

namespace detail {
void InvokeAuthored(const std::vector<InspectorListener>& listeners, ArgKind dynamicKind,
                    const Argument& dynamicArgument);
void WriteListeners(const std::vector<InspectorListener>& listeners, Json& out, FieldWriter& w);
void ReadListeners(std::vector<InspectorListener>& listeners, const Json& in, FieldReader& r);
inline Argument EventArgument() { return Argument::None(); }
inline Argument EventArgument(float value) { return Argument::Float(value); }
inline Argument EventArgument(bool value) { return Argument::Bool(value); }
inline Argument EventArgument(const std::string& value) { return Argument::String(value); }
inline Argument EventArgument(Vector2) { return Argument::None(); }
Argument EventArgument(Transform* value);

template <class T>
inline constexpr bool kEventArgument =
    std::is_same_v<T, float> || std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, Vector2> || std::is_same_v<T, Transform*>;
}  // namespace detail

template <class... Args>
class InspectorEvent {
    static_assert(sizeof...(Args) == 0 || (sizeof...(Args) == 1 && (... && detail::kEventArgument<Args>)),
                  "an InspectorEvent passes nothing or one float, bool, string, Vector2 or Transform*");

public:
    using Callback = std::function<void(Args...)>;

    InspectorEvent() = default;
    // Copies (clones of a tree) take the authored listeners only; listeners added from code
    // belong to whoever added them.
    InspectorEvent(const InspectorEvent& other) : authored_(other.authored_) {}
    InspectorEvent& operator=(const InspectorEvent& other) {
        authored_ = other.authored_;
        return *this;
    }
    InspectorEvent(InspectorEvent&&) = default;
    InspectorEvent& operator=(InspectorEvent&&) = default;

    // Works on copies of both lists: a listener may change the event or destroy its owner.
    void Invoke(Args... args) const {
        const auto authored = authored_;
        const auto runtime = runtime_;
        if (!authored.empty()) detail::InvokeAuthored(authored, DynamicKind(), detail::EventArgument(args...));
        for (const auto& entry : runtime) {
            GuardedCall("InspectorEvent listener", [&] { entry.second(args...); });
        }
    }

    std::uint64_t AddListener(Callback callback) {
        const auto token = nextToken_++;
        runtime_.emplace_back(token, std::move(callback));
        return token;
    }
    void RemoveListener(std::uint64_t token) {
        std::erase_if(runtime_, [token](const auto& entry) { return entry.first == token; });
    }
    // Listeners added from code only; the authored ones stay.
    void RemoveAllListeners() { runtime_.clear(); }

    int GetPersistentEventCount() const { return static_cast<int>(authored_.size()); }
    std::string GetPersistentMethodName(int index) const {
        return InRange(index) ? authored_[static_cast<size_t>(index)].method : std::string();
    }
    Object* GetPersistentTarget(int index) const {
        return InRange(index) ? authored_[static_cast<size_t>(index)].target.Get() : nullptr;
    }

private:
    template <class V, class E>
    friend struct FieldCodec;

    static constexpr ArgKind DynamicKind() {
        if constexpr (sizeof...(Args) == 0)
            return ArgKind::None;
        else if constexpr ((... && std::is_same_v<Args, float>))
            return ArgKind::Float;
        else if constexpr ((... && std::is_same_v<Args, bool>))
            return ArgKind::Bool;
        else if constexpr ((... && std::is_same_v<Args, std::string>))
            return ArgKind::String;
        else if constexpr ((... && std::is_same_v<Args, Vector2>))
            return ArgKind::None;
        else
            return ArgKind::Object;
    }
    bool InRange(int index) const { return index >= 0 && static_cast<size_t>(index) < authored_.size(); }

    std::vector<InspectorListener> authored_;
    std::vector<std::pair<std::uint64_t, Callback>> runtime_;
    std::uint64_t nextToken_ = 1;
};

// Authored as an array of listeners (see Template.h); references are remapped like any
// other when a tree is copied.
template <class... Args>
struct FieldCodec<InspectorEvent<Args...>> {
    static void Write(const InspectorEvent<Args...>& v, Json& out, FieldWriter& w) {
        detail::WriteListeners(v.authored_, out, w);
    }
    static void Read(InspectorEvent<Args...>& v, const Json& in, FieldReader& r) {
        detail::ReadListeners(v.authored_, in, r);
    }
};

}  // namespace engine
