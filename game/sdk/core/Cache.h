#pragma once
// The SDK layer's reusable per-thread string builders, in one process-wide instance.
#include <atomic>
#include <mutex>
#include <string>

namespace Fernvale {

class Cache {
public:
    // The one instance, made on first use.
    static Cache& Instance();
    // The calling thread's builder, made the first time the thread asks; its memory is
    // kept for the thread's next use.
    std::string& StringBuilderCache();

private:
    Cache() = default;
    static std::mutex SLock;
    static std::atomic<Cache*> instance_;
};

}  // namespace Fernvale
