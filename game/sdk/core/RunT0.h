#pragma once
// A pending callback without a value: runs its action at once on the scheduler's thread
// (or with no scheduler), otherwise queues it there.
#include <functional>
#include <memory>

#include "game/sdk/core/IScheduler.h"
#include "game/sdk/core/ITaskRun.h"

namespace Fernvale {

class RunT0 final : public ITaskRun {
public:
    // Throws std::invalid_argument for an empty action.
    RunT0(std::function<void()> action, std::shared_ptr<IEngineAgentDisposable> disposable,
          std::shared_ptr<IScheduler> scheduler);

    // The address and size are not looked at.
    void Run(const void* address, std::int32_t size) override;
    std::shared_ptr<IEngineAgentDisposable> Disposable() const override { return disposable_; }

private:
    std::shared_ptr<IEngineAgentDisposable> disposable_;
    std::function<void()> action_;
    std::shared_ptr<IScheduler> scheduler_;
};

}  // namespace Fernvale
