/*
 * Checks the action once at construction, so Run can call or queue it without a test.
 */
#include "game/sdk/core/RunT0.h"

#include <stdexcept>

namespace Fernvale {

RunT0::RunT0(std::function<void()> action, std::shared_ptr<IEngineAgentDisposable> disposable,
             std::shared_ptr<IScheduler> scheduler)
    : disposable_(std::move(disposable)), action_(std::move(action)), scheduler_(std::move(scheduler)) {
    // Tests the member, since the parameter has already been moved from.
    if (!action_) throw std::invalid_argument("action");
}

void RunT0::Run(const void*, std::int32_t) {
    if (!scheduler_ || scheduler_->EqSchedulerThread()) return action_();
    scheduler_->IntoQueue(action_);
}

}  // namespace Fernvale
