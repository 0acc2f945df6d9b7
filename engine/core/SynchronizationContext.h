#pragma once
// Where a thread's posted work runs. The main thread's context posts into the engine's
// inbox (run at the start of the next frame); other threads have none unless one is set.
#include <functional>

namespace engine {

class SynchronizationContext {
public:
    virtual ~SynchronizationContext() = default;
    // Runs `step` later on the context's thread, never inside the call.
    virtual void Post(std::function<void()> step) = 0;

    // The calling thread's context: the one set on it, else the main thread's on the main
    // thread, else none.
    static SynchronizationContext* Current();
    // Sets the calling thread's context (none to go back to the default).
    static void SetCurrent(SynchronizationContext* context);
    // The main thread's context.
    static SynchronizationContext& Main();
};

}  // namespace engine
