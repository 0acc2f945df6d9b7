#pragma once
// Where work from native threads runs: the scheduler's own thread.
#include <functional>
#include <memory>

#include "game/sdk/core/IMessageCallback.h"
#include "game/sdk/core/Message.h"

namespace Fernvale {

class IScheduler {
public:
    virtual ~IScheduler() = default;
    // True when the caller runs on the scheduler's thread.
    virtual bool EqSchedulerThread() const = 0;
    // Has the listener receive the message on the scheduler's thread.
    virtual void IntoMessageQueue(std::shared_ptr<IMessageCallback> listener, Message message) = 0;
    // Runs the action on the scheduler's thread.
    virtual void IntoQueue(std::function<void()> action) = 0;
};

}  // namespace Fernvale
