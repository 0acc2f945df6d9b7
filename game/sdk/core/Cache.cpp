#include "game/sdk/core/Cache.h"

namespace Fernvale {

std::mutex Cache::SLock;
std::atomic<Cache*> Cache::instance_{nullptr};

Cache& Cache::Instance() {
    Cache* cache = instance_.load(std::memory_order_acquire);
    if (cache) return *cache;
    std::lock_guard lock(SLock);
    cache = instance_.load(std::memory_order_relaxed);
    if (!cache) {
        // Lives for the whole process, like the builders it hands out.
        cache = new Cache();
        instance_.store(cache, std::memory_order_release);
    }
    return *cache;
}

std::string& Cache::StringBuilderCache() {
    thread_local std::string builder;
    return builder;
}

}  // namespace Fernvale
