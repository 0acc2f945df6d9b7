#pragma once
// A pending callback that a native result completes: an address of native memory (null for
// none) and its size in bytes.
#include <cstdint>
#include <memory>

#include "game/sdk/core/IEngineAgentDisposable.h"

namespace Fernvale {

class ITaskRun {
public:
    virtual ~ITaskRun() = default;
    virtual void Run(const void* address, std::int32_t size) = 0;
    virtual std::shared_ptr<IEngineAgentDisposable> Disposable() const = 0;
};

}  // namespace Fernvale
