#pragma once
// A pending callback with a record value read from native memory (the record's body, no
// presence byte): null for a null address, an empty record for size 0.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/IScheduler.h"
#include "game/sdk/core/ITaskRun.h"
#include "game/sdk/core/NativeDataReader.h"

namespace Fernvale {

template <class T>
requires std::derived_from<T, INativeData> && std::default_initializable<T>
class RunT1 final : public ITaskRun {
public:
    using Action = std::function<void(std::shared_ptr<T>)>;

    // Throws std::invalid_argument for an empty action.
    RunT1(Action action, std::shared_ptr<IEngineAgentDisposable> disposable, std::shared_ptr<IScheduler> scheduler)
        : disposable_(std::move(disposable)), action_(std::move(action)), scheduler_(std::move(scheduler)) {
        if (!action_) throw std::invalid_argument("action");
    }

    // A failing Reader reaches the caller; the action is not called then.
    void Run(const void* address, std::int32_t size) override {
        std::shared_ptr<T> value;
        if (address && size > 0) {
            // Copied first: the native memory is only borrowed for this call.
            const auto* p = static_cast<const std::uint8_t*>(address);
            const Bytes copy(p, p + size);
            value = std::make_shared<T>();
            NativeDataReader reader(copy);
            value->Reader(reader);
        } else if (address) {
            value = std::make_shared<T>();
        }
        Call(std::move(value));
    }

    void Call(std::shared_ptr<T> value) {
        if (!scheduler_ || scheduler_->EqSchedulerThread()) return action_(std::move(value));
        scheduler_->IntoQueue([action = action_, value = std::move(value)] { action(value); });
    }

    std::shared_ptr<IEngineAgentDisposable> Disposable() const override { return disposable_; }

private:
    std::shared_ptr<IEngineAgentDisposable> disposable_;
    Action action_;
    std::shared_ptr<IScheduler> scheduler_;
};

}  // namespace Fernvale
