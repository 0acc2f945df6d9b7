#pragma once
// The only way another thread reaches game state: post an action, run at the start
// of the next frame on the main thread.
#include <functional>
#include <thread>

namespace engine {

class MainThread {
public:
    static void Post(std::function<void()> action);
    static bool IsMainThread();
    // The engine calls these.
    static void BindToCurrentThread();
    static void Drain();
    static size_t PendingCount();
    static void Clear();
};

}  // namespace engine
