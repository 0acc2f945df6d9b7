/*
 * Keeps shared handles in a set under one recursive lock, so adding a handle twice still gives a
 * single Dispose when the set is cleared.
 */
#include "game/sdk/core/DisposableManager.h"

#include <vector>

namespace Fernvale {

void DisposableManager::Add(const std::shared_ptr<IEngineAgentDisposable>& disposable) {
    if (!disposable) return;
    std::lock_guard guard(lock_);
    _disposables.insert(disposable);
}

void DisposableManager::Remove(const std::shared_ptr<IEngineAgentDisposable>& disposable) {
    if (!disposable) return;
    std::lock_guard guard(lock_);
    _disposables.erase(disposable);
}

void DisposableManager::Clear() {
    std::lock_guard guard(lock_);
    // A snapshot: a Dispose that removes its own handle must not invalidate the pass.
    const std::vector<std::shared_ptr<IEngineAgentDisposable>> handles(_disposables.begin(), _disposables.end());
    // The snapshot shares ownership, so a handle that removes itself stays alive until its Dispose
    // returns. Disposed is asked just before each call because an earlier handle may have disposed
    // this one.
    for (const auto& handle : handles)
        if (!handle->Disposed()) handle->Dispose();
    _disposables.clear();
}

std::size_t DisposableManager::Count() const {
    std::lock_guard guard(lock_);
    return _disposables.size();
}

}  // namespace Fernvale
