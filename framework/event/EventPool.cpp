#include "framework/event/EventPool.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace framework {
namespace {

struct Subscription {
    EventPool::Token token;
    EventHandler handler;
    std::atomic<bool> live{true};  // cleared on unsubscribe, seen by a dispatch in progress
};
using SubscriptionPtr = std::shared_ptr<Subscription>;

struct Queued {
    const void* sender;
    Pooled<GameEventArgs> args;
};

struct State {
    std::mutex mutex;
    std::unordered_map<int, std::vector<SubscriptionPtr>> handlers;
    std::vector<Queued> queue;
    std::vector<Queued> spare;  // an emptied batch, kept for its capacity
    EventPool::Token next = 1;
};

State& S() {
    static State s;
    return s;
}

// Removes the earliest subscription of `id` matching `match`. The removed handler is
// destroyed by the caller after the lock is gone: its captures may use the pool.
template <class Match>
SubscriptionPtr Remove(State& s, int id, Match match) {
    auto list = s.handlers.find(id);
    if (list == s.handlers.end()) return nullptr;
    auto& subs = list->second;
    for (auto it = subs.begin(); it != subs.end(); ++it) {
        if (match(**it)) {
            SubscriptionPtr removed = std::move(*it);
            subs.erase(it);
            if (subs.empty()) s.handlers.erase(list);
            removed->live.store(false);
            return removed;
        }
    }
    return nullptr;
}

void Dispatch(const void* sender, Pooled<GameEventArgs> args) {
    const int id = args->Id();
    std::vector<SubscriptionPtr> handlers;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        auto it = s.handlers.find(id);
        if (it != s.handlers.end()) handlers = it->second;
    }
    for (const auto& sub : handlers) {
        if (!sub->live.load()) continue;
        try {
            sub->handler(sender, *args);
        } catch (const std::exception& e) {
            engine::Log::Exception(e.what(), "EventPool handler of event " + std::to_string(id));
        } catch (...) {
            engine::Log::Exception("unknown exception", "EventPool handler of event " + std::to_string(id));
        }
    }
    // `args` goes back to the reference pool here.
}

}  // namespace

EventPool::Token EventPool::Subscribe(int id, EventHandler handler) {
    if (!handler) throw std::invalid_argument("EventPool::Subscribe: empty handler");
    State& s = S();
    auto sub = std::make_shared<Subscription>();
    sub->handler = std::move(handler);
    std::lock_guard lock(s.mutex);
    sub->token = s.next++;
    s.handlers[id].push_back(sub);
    return sub->token;
}

bool EventPool::Unsubscribe(int id, Token token) {
    State& s = S();
    SubscriptionPtr removed;
    std::lock_guard lock(s.mutex);
    removed = Remove(s, id, [token](const Subscription& sub) { return sub.token == token; });
    return removed != nullptr;
}

bool EventPool::Unsubscribe(int id, const EventHandler& handler) {
    State& s = S();
    SubscriptionPtr removed;
    std::lock_guard lock(s.mutex);
    removed = Remove(s, id, [&handler](const Subscription& sub) { return sub.handler == handler; });
    return removed != nullptr;
}

std::size_t EventPool::SubscriberCount(int id) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto list = s.handlers.find(id);
    return list == s.handlers.end() ? 0 : list->second.size();
}

void EventPool::Fire(const void* sender, Pooled<GameEventArgs> args) {
    if (!args) throw std::invalid_argument("EventPool::Fire: null event");
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.queue.push_back({sender, std::move(args)});
}

void EventPool::FireNow(const void* sender, Pooled<GameEventArgs> args) {
    if (!args) throw std::invalid_argument("EventPool::FireNow: null event");
    if (!engine::MainThread::IsMainThread()) {
        engine::Log::Warning("EventPool: FireNow of event " + std::to_string(args->Id()) +
                             " off the main thread; queued for the next frame instead");
        Fire(sender, std::move(args));
        return;
    }
    Dispatch(sender, std::move(args));
}

std::size_t EventPool::QueuedCount() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.queue.size();
}

void EventPool::Update() {
    State& s = S();
    std::vector<Queued> batch;
    {
        std::lock_guard lock(s.mutex);
        // An idle frame takes the lock and nothing else.
        if (s.queue.empty()) return;
        batch.swap(s.queue);
        s.queue.swap(s.spare);
    }
    // Only what was queued before this point: events fired by handlers wait a frame. Each
    // event goes back to the reference pool right after its own dispatch.
    for (Queued& q : batch) Dispatch(q.sender, std::move(q.args));
    batch.clear();
    std::lock_guard lock(s.mutex);
    if (batch.capacity() > s.spare.capacity()) s.spare.swap(batch);
}

void EventPool::Reset() {
    State& s = S();
    std::unordered_map<int, std::vector<SubscriptionPtr>> handlers;
    std::vector<Queued> queue;
    {
        std::lock_guard lock(s.mutex);
        handlers.swap(s.handlers);
        queue.swap(s.queue);
    }
    for (auto& [id, subs] : handlers) {
        for (auto& sub : subs) sub->live.store(false);
    }
    // Queued events go back to the pool here, outside the lock.
}

}  // namespace framework
