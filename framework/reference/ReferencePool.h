#pragma once
// Recycled objects by type: Acquire gives a released object of that type (or a new one),
// Release clears it and keeps it for the next Acquire. Thread-safe.
//
//   auto e = ReferencePool::Acquire<MyEvent>();   // back to the pool when `e` goes
//   EventPool::Fire(this, std::move(e));
//
// An acquired object belongs to its Pooled handle; dropping the handle releases it. The
// pool owns only the released ones and frees them on Clear and at exit.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "framework/reference/IReference.h"

namespace framework {

struct ReturnToPool {
    void operator()(IReference* reference) const noexcept;
};

template <class T>
using Pooled = std::unique_ptr<T, ReturnToPool>;

class ReferencePool {
public:
    template <class T>
    static Pooled<T> Acquire() {
        static_assert(std::is_base_of_v<IReference, T>, "pooled types derive from IReference");
        if (IReference* reused = TakeUnused(typeid(T))) return Pooled<T>(static_cast<T*>(reused));
        auto made = std::make_unique<T>();
        CountNew(typeid(T));
        return Pooled<T>(made.release());
    }

    // Clears `reference` and keeps it for reuse; null is ignored. A second Release of the
    // same object is refused with an error. When Clear throws, the exception is logged and
    // the object is deleted instead of kept.
    static void Release(IReference* reference);

    // Frees every released object; objects in use stay with their holders.
    static void Clear();

    template <class T>
    static std::size_t UnusedCount() {
        return UnusedCount(typeid(T));
    }
    template <class T>
    static std::size_t UsingCount() {
        return UsingCount(typeid(T));
    }

private:
    static IReference* TakeUnused(std::type_index type);
    static void CountNew(std::type_index type);
    static std::size_t UnusedCount(std::type_index type);
    static std::size_t UsingCount(std::type_index type);
};

inline void ReturnToPool::operator()(IReference* reference) const noexcept { ReferencePool::Release(reference); }

}  // namespace framework
