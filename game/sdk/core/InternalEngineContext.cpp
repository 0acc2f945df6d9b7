/*
 * Tells the main thread by comparing context pointers, and counts ids atomically.
 */
#include "game/sdk/core/InternalEngineContext.h"

namespace Fernvale {

engine::SynchronizationContext* InternalEngineContext::EngineSyncContext = nullptr;
std::atomic<std::int64_t> InternalEngineContext::_sID{1};

void InternalEngineContext::Install() { EngineSyncContext = engine::SynchronizationContext::Current(); }

bool InternalEngineContext::IsEngineThread() {
    return EngineSyncContext != nullptr && engine::SynchronizationContext::Current() == EngineSyncContext;
}

// fetch_add returns the old value: with the counter at 1, the caller gets 2.
std::int64_t InternalEngineContext::NewID() { return _sID.fetch_add(1) + 1; }

}  // namespace Fernvale
