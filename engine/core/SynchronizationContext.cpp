/*
 * Resolves the calling thread's context from a thread-local pointer, then falls back to one shared
 * context that forwards to MainThread, or to null off the main thread.
 */
#include "engine/core/SynchronizationContext.h"

#include "engine/core/MainThread.h"

namespace engine {
namespace {

class MainContext final : public SynchronizationContext {
public:
    void Post(std::function<void()> step) override { MainThread::Post(std::move(step)); }
};

// Not owned: a context must outlive the time it is set here.
thread_local SynchronizationContext* current = nullptr;

}  // namespace

SynchronizationContext* SynchronizationContext::Current() {
    if (current) return current;
    return MainThread::IsMainThread() ? &Main() : nullptr;
}

void SynchronizationContext::SetCurrent(SynchronizationContext* context) { current = context; }

SynchronizationContext& SynchronizationContext::Main() {
    static MainContext context;
    return context;
}

}  // namespace engine
