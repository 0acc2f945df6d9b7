#pragma once
// The main thread's synchronization context as the SDK layer captured it at start-up, the
// main-thread test built on it, and the layer's process-wide id counter.
#include <atomic>
#include <cstdint>

#include "engine/core/SynchronizationContext.h"

namespace Fernvale {

class InternalEngineContext {
public:
    // Set by Install; tests and tools may replace it.
    static engine::SynchronizationContext* EngineSyncContext;

    // Captures the calling thread's context. Runs once on the main thread before the first
    // scene loads.
    static void Install();
    // True when the calling thread's current context is the captured one; false before
    // Install, so a thread without a context never passes for the main one.
    static bool IsEngineThread();
    // The next id of the process (the first is 2); safe from any thread.
    static std::int64_t NewID();

private:
    static std::atomic<std::int64_t> _sID;
};

}  // namespace Fernvale
