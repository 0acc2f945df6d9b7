/*
 * Hands messages and actions to the captured main-thread context as steps, both through one helper
 * that fails when no context has been captured.
 */
#include "game/sdk/core/EngineSchedulerNet.h"

#include <stdexcept>

#include "game/sdk/core/InternalEngineContext.h"
#include "game/sdk/core/Schedulers.h"

namespace Fernvale {
namespace {

void Post(std::function<void()> step) {
    auto* context = InternalEngineContext::EngineSyncContext;
    // Throwing here makes a call that comes too early visible to the caller instead of losing the
    // step.
    if (!context) throw std::logic_error("the main thread's context was not captured before posting to it");
    context->Post(std::move(step));
}

}  // namespace

std::atomic<std::shared_ptr<EngineSchedulerNet>> EngineSchedulerNet::_holder;

std::shared_ptr<EngineSchedulerNet> EngineSchedulerNet::EngineMainScheduler() {
    Schedulers::MainNet();
    return _holder.load();
}

bool EngineSchedulerNet::EqSchedulerThread() const { return InternalEngineContext::IsEngineThread(); }

void EngineSchedulerNet::IntoMessageQueue(std::shared_ptr<IMessageCallback> listener, Message message) {
    if (!listener) return;
    // The step owns the listener and the message, so the listener stays alive until delivery,
    // unlike in EngineSchedulerBehaviour's queue, which holds it weakly.
    Post([listener = std::move(listener), message = std::move(message)] { listener->OnMessageReceived(message); });
}

void EngineSchedulerNet::IntoQueue(std::function<void()> action) {
    if (!action) return;
    Post(std::move(action));
}

}  // namespace Fernvale
