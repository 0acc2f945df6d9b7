/*
 * Keeps released objects in one list per exact type, next to a count of those handed out, all
 * behind one mutex. TakeUnused or CountNew raises the count when an object goes out, and Release
 * lowers it when the object comes back. The objects' own Clear and destructors run outside the
 * lock, because they may call the pool and the mutex can not be locked twice by one thread.
 */
#include "framework/reference/ReferencePool.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace framework {
namespace {

struct Slot {
    std::vector<std::unique_ptr<IReference>> unused;
    std::size_t using_ = 0;
};

struct State {
    std::mutex mutex;
    std::unordered_map<std::type_index, Slot> slots;
    ~State();
};

// Trivially destructible, so it can still be read by handles dropped after the pool's
// own static state has gone at exit.
constinit std::atomic<bool> stateGone{false};

// Runs before the members are destroyed, so a pooled handle dropped by an object that dies with
// the slots makes Release delete directly and not lock a mutex that is going away.
State::~State() { stateGone.store(true); }

State& S() {
    static State s;
    return s;
}

std::string TypeName(std::type_index type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type.name();
    std::free(readable);
    return name;
}

}  // namespace

// Hands out the object released last. On nullptr the count is untouched: Acquire calls CountNew
// only once the new object is built, so a constructor that throws is not counted.
IReference* ReferencePool::TakeUnused(std::type_index type) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    Slot& slot = s.slots[type];
    if (slot.unused.empty()) return nullptr;
    // Ownership passes to the caller here; pop_back then removes only the emptied pointer.
    IReference* reference = slot.unused.back().release();
    slot.unused.pop_back();
    reference->inPool_ = false;
    slot.using_ += 1;
    return reference;
}

void ReferencePool::CountNew(std::type_index type) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.slots[type].using_ += 1;
}

void ReferencePool::Release(IReference* reference) {
    if (reference == nullptr) return;
    if (stateGone.load()) {
        delete reference;
        return;
    }
    State& s = S();
    // The dynamic type picks the slot, so an object released through a handle to a base class
    // still returns to its own list.
    const std::type_index type(typeid(*reference));
    bool twice = false;
    {
        std::lock_guard lock(s.mutex);
        // Claimed under the lock, so a racing second Release is refused too.
        twice = reference->inPool_;
        reference->inPool_ = true;
    }
    if (twice) {
        engine::Log::Error("ReferencePool: a " + TypeName(type) + " was released twice; the second release is ignored");
        return;
    }
    // Holds the object while its Clear runs; unless it is moved into the slot below, it is deleted
    // on return.
    std::unique_ptr<IReference> owned(reference);
    bool cleared = false;
    try {
        owned->Clear();
        cleared = true;
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what(), "ReferencePool.Release " + TypeName(type));
    } catch (...) {
        engine::Log::Exception("unknown exception", "ReferencePool.Release " + TypeName(type));
    }
    // Declared after `owned`, so the lock is given up first and a deleted object's destructor runs
    // without it.
    std::lock_guard lock(s.mutex);
    Slot& slot = s.slots[type];
    // An object that Acquire never counted can arrive here; taking 1 from an unsigned 0 would wrap
    // to a huge count.
    if (slot.using_ > 0) slot.using_ -= 1;
    // A half-cleared object is not handed out again; `owned` deletes it.
    if (cleared) slot.unused.push_back(std::move(owned));
}

void ReferencePool::Clear() {
    State& s = S();
    std::vector<std::unique_ptr<IReference>> dropped;
    {
        std::lock_guard lock(s.mutex);
        // The slots themselves stay, since using_ still counts the objects in use.
        for (auto& [type, slot] : s.slots) {
            for (auto& r : slot.unused) dropped.push_back(std::move(r));
            slot.unused.clear();
        }
    }
    // Destructors run outside the lock: they may use the pool themselves.
}

std::size_t ReferencePool::UnusedCount(std::type_index type) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Uses find, not [], so that asking about a type does not create a slot for it.
    auto it = s.slots.find(type);
    return it == s.slots.end() ? 0 : it->second.unused.size();
}

std::size_t ReferencePool::UsingCount(std::type_index type) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.slots.find(type);
    return it == s.slots.end() ? 0 : it->second.using_;
}

}  // namespace framework
