#pragma once
// Hands out the layer's two main-thread schedulers, each made once under one lock.
#include <memory>
#include <mutex>

namespace Fernvale {

class IScheduler;

class Schedulers {
public:
    // Guards the making of both instances, never held while work runs.
    static std::mutex SyncLock;

    // The posting scheduler (EngineSchedulerNet); any thread may ask.
    static std::shared_ptr<IScheduler> MainNet();
    // The component scheduler (EngineSchedulerBehaviour's queue) on its persistent object,
    // made anew when that object was destroyed. Making it needs the main thread.
    static std::shared_ptr<IScheduler> MainBehaviour();
};

}  // namespace Fernvale
