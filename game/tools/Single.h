#pragma once
// Plain-object singletons: created on first use, alive for the whole run.
#include <memory>

#include "engine/core/Engine.h"

namespace Tallmoor {

template <class T>
class Single {
public:
    virtual ~Single() = default;

    static T* Inst() {
        auto& slot = Slot();
        if (!slot) {
            // Stored before Initialization so a nested Inst returns the same object.
            slot.reset(new T());
            static_cast<Single<T>*>(slot.get())->Initialization();
        }
        return slot.get();
    }

    virtual void Setup() {}

protected:
    // Derived classes keep their constructor private and befriend Single<T>.
    virtual void Initialization() {}

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T>& slot = []() -> std::unique_ptr<T>& {
            static std::unique_ptr<T> instance;
            engine::Engine::AddResetHook([] { instance.reset(); });
            return instance;
        }();
        return slot;
    }
};

}  // namespace Tallmoor
