#pragma once
// A set of handles disposed together. Usable from any thread; Clear holds the lock while it
// disposes, and a handle may add or remove handles from inside its Dispose.
#include <memory>
#include <mutex>
#include <unordered_set>

#include "game/sdk/core/IEngineAgentDisposable.h"

namespace Fernvale {

class DisposableManager {
public:
    // A null handle is ignored.
    void Add(const std::shared_ptr<IEngineAgentDisposable>& disposable);
    void Remove(const std::shared_ptr<IEngineAgentDisposable>& disposable);
    // Disposes every handle not yet disposed, then empties the set. A Dispose that throws
    // stops the pass and the set keeps its handles.
    void Clear();

    std::size_t Count() const;

private:
    // Recursive: a Dispose run by Clear may call back into the manager on the same thread.
    mutable std::recursive_mutex lock_;
    std::unordered_set<std::shared_ptr<IEngineAgentDisposable>> _disposables;
};

}  // namespace Fernvale
