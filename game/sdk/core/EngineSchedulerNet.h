#pragma once
// The scheduler that posts every item to the main thread's synchronization context captured
// at start-up: a posted step runs on a later frame, never inside the call.
#include <atomic>
#include <functional>
#include <memory>

#include "game/sdk/core/IScheduler.h"

namespace Fernvale {

class EngineSchedulerNet final : public IScheduler {
public:
    // The one instance, made on first use (through Schedulers::MainNet).
    static std::shared_ptr<EngineSchedulerNet> EngineMainScheduler();

    bool EqSchedulerThread() const override;
    // Nothing for no listener.
    void IntoMessageQueue(std::shared_ptr<IMessageCallback> listener, Message message) override;
    // Nothing for no action.
    void IntoQueue(std::function<void()> action) override;

private:
    friend class Schedulers;
    static std::atomic<std::shared_ptr<EngineSchedulerNet>> _holder;
};

}  // namespace Fernvale
