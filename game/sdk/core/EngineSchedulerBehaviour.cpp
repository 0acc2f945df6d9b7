/*
 * Carries messages from any thread to the main thread through a locked queue. Posting appends an
 * entry under the queue's lock, and Update takes entries from the front in the order they came,
 * calling each listener after the lock is released. Plain actions are refused with an exception.
 */
#include "game/sdk/core/EngineSchedulerBehaviour.h"

#include <stdexcept>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/sdk/core/Schedulers.h"

namespace Fernvale {

ENGINE_REGISTER(EngineSchedulerBehaviour, "Fernvale.EngineSchedulerBehaviour")

engine::Ref<EngineSchedulerBehaviour> EngineSchedulerBehaviour::_holder;

void EngineSchedulerBehaviour::MessageQueue::IntoMessageQueue(std::shared_ptr<IMessageCallback> listener,
                                                              Message message) {
    std::lock_guard lock(lock_);
    entries_.emplace_back(std::move(listener), std::move(message));
}

void EngineSchedulerBehaviour::MessageQueue::IntoQueue(std::function<void()>) {
    throw std::logic_error(UnsupportedQueue);
}

std::size_t EngineSchedulerBehaviour::MessageQueue::Count() const {
    std::lock_guard lock(lock_);
    return entries_.size();
}

// The Schedulers call has to come before the read, since the instance is made through it and
// _holder may be empty until then.
EngineSchedulerBehaviour* EngineSchedulerBehaviour::EngineMainScheduler() {
    Schedulers::MainBehaviour();
    return _holder.Get();
}

void EngineSchedulerBehaviour::Awake() { gameObject()->SetName("MessageFlowScheduler"); }

void EngineSchedulerBehaviour::Update() {
    // A listener that throws ends this frame's drain; the rest waits for the next frame.
    for (int i = 0; i < MaxMessagesPerFrame; ++i) {
        std::shared_ptr<IMessageCallback> listener;
        std::optional<Message> message;
        {
            // The lock covers only the taking of an entry. A listener runs outside it and may post
            // again, which would deadlock on this non-recursive mutex otherwise.
            std::lock_guard lock(_messageQueue->lock_);
            auto& entries = _messageQueue->entries_;
            if (entries.empty()) return;
            listener = entries.front().first.lock();
            message.emplace(std::move(entries.front().second));
            // Removed before delivery, so a message whose listener throws is not delivered again.
            entries.pop_front();
        }
        if (listener) listener->OnMessageReceived(*message);
    }
}

}  // namespace Fernvale
