#pragma once
// Base of every engine object, and handles that go empty when the target dies.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class TypeInfo;
class Object;

// The compile-time check of ENGINE_OBJECT's base. Every registered class declares a hidden
// friend EngineRegisteredAs_(Self*, OtherThan<Self>); a call with a T* finds, by argument-
// dependent lookup, those of T and of all its bases, and overload resolution picks the most
// derived one. A probe of T itself rules out T's own, which leaves its nearest registered base.
namespace detail {
template <class T>
struct ObjectProbe {};
template <class Self>
struct OtherThan {
    template <class T>
    requires(!std::is_same_v<T, Self>) OtherThan(ObjectProbe<T>) {}
};
// The nearest registered class among T's proper bases.
template <class T>
using NearestRegisteredBase =
    std::remove_pointer_t<decltype(EngineRegisteredAs_(static_cast<T*>(nullptr), ObjectProbe<T>{}))>;
// T itself when it is registered, else its nearest registered base.
template <class T>
using RegisteredSelfOrBase =
    std::remove_pointer_t<decltype(EngineRegisteredAs_(static_cast<T*>(nullptr), ObjectProbe<void>{}))>;
}  // namespace detail

// Shared by an object and every handle to it; cleared when the object is destroyed.
struct ObjectLife {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const = 0;
    virtual std::string GetName() const { return {}; }

    std::int64_t GetInstanceID() const { return instanceId_; }
    // False once destroyed; a pending (deferred) destroy still reads as alive.
    bool IsAlive() const { return life_->target != nullptr; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

    friend Object* EngineRegisteredAs_(Object*, detail::OtherThan<Object>) { return nullptr; }

protected:
    // Called by the owner when the object is torn down; handles read empty from here on.
    void MarkDead() { life_->target = nullptr; }
    friend class World;

private:
    std::shared_ptr<ObjectLife> life_;
    std::int64_t instanceId_;
};

// A handle to an engine object: cheap to copy, empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? target->Life() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : life_(other.LifeBlock()) {}

    T* Get() const {
        if (!life_ || !life_->target) return nullptr;
        return static_cast<T*>(life_->target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() { life_.reset(); }

    // Handles compare by target identity; two empty handles are equal.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return Get() == nullptr ? o.Get() == nullptr : life_ == o.LifeBlock();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // A checked down-cast: empty when the target is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(static_cast<Object*>(Get())));
    }

    const std::shared_ptr<ObjectLife>& LifeBlock() const { return life_; }

private:
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
