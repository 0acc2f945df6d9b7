/*
 * Makes each scheduler on first request and returns the existing one afterwards. Both methods look
 * without the lock first, then look again under SyncLock, because another thread may have made the
 * instance in between.
 */
#include "game/sdk/core/Schedulers.h"

#include <stdexcept>

#include "engine/core/MainThread.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/sdk/core/EngineSchedulerBehaviour.h"
#include "game/sdk/core/EngineSchedulerNet.h"

namespace Fernvale {

// Not recursive: code run while an instance is being made must not come back here for a scheduler
// that still has to be made.
std::mutex Schedulers::SyncLock;

std::shared_ptr<IScheduler> Schedulers::MainNet() {
    if (auto made = EngineSchedulerNet::_holder.load()) return made;
    std::lock_guard lock(SyncLock);
    if (!EngineSchedulerNet::_holder.load()) EngineSchedulerNet::_holder.store(std::make_shared<EngineSchedulerNet>());
    return EngineSchedulerNet::_holder.load();
}

std::shared_ptr<IScheduler> Schedulers::MainBehaviour() {
    if (auto* live = EngineSchedulerBehaviour::_holder.Get()) return live->Queue();
    std::lock_guard lock(SyncLock);
    if (auto* live = EngineSchedulerBehaviour::_holder.Get()) return live->Queue();
    // Only the main thread may make scene objects.
    if (!engine::MainThread::IsMainThread())
        throw std::logic_error("Schedulers.MainBehaviour is first made on the main thread");
    auto* object = engine::GameObject::Create("Fernvale.MessageFlow.Scheduler.MainObj");
    auto* scheduler = object->AddComponent<EngineSchedulerBehaviour>();
    // Stored so that later calls find this component instead of making a second object.
    EngineSchedulerBehaviour::_holder = scheduler;
    engine::DontDestroyOnLoad(object);
    return scheduler->Queue();
}

}  // namespace Fernvale
