/*
 * Queues actions under a mutex and runs them in posting order when Drain is called. Drain swaps
 * the whole queue out and runs it unlocked, so an action can call Post without deadlock, and
 * GuardedCall logs an action that throws so the rest still run.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Inbox {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
    // Until BindToCurrentThread runs, the main thread is whichever thread first touched the inbox.
    std::thread::id mainId = std::this_thread::get_id();
};

Inbox& In() {
    static Inbox inbox;
    return inbox;
}

}  // namespace

void MainThread::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(In().mutex);
    In().items.push_back(std::move(action));
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == In().mainId; }

void MainThread::BindToCurrentThread() {
    std::lock_guard lock(In().mutex);
    In().mainId = std::this_thread::get_id();
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(In().mutex);
        batch.swap(In().items);
    }
    // Actions posted while draining wait for the next frame.
    for (auto& action : batch) GuardedCall("MainThread.Post", action);
}

size_t MainThread::PendingCount() {
    std::lock_guard lock(In().mutex);
    return In().items.size();
}

// Doesn't reach a batch that Drain has already taken.
void MainThread::Clear() {
    std::lock_guard lock(In().mutex);
    In().items.clear();
}

}  // namespace engine
