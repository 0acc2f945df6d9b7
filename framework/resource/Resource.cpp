/*
 * Queues asset loads by priority, hands them to a small set of agents and counts what was loaded.
 * LoadAsset only puts a Task in the queue; Update later clears out dead agents, applies a changed
 * helper type and lets Dispatch start waiting tasks. An agent takes its task through reading and
 * then loading as the helper's events arrive, and ends it in Succeed or Fail, which run the
 * caller's callbacks. Everything shares the one State returned by S(), without locks, so it
 * belongs to the main thread.
 */
#include "framework/resource/Resource.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/resource/DefaultLoadResourceAgentHelper.h"

namespace framework {

const char* ToString(LoadResourceStatus status) {
    switch (status) {
        case LoadResourceStatus::Success: return "Success";
        case LoadResourceStatus::NotExist: return "NotExist";
        case LoadResourceStatus::NotReady: return "NotReady";
        case LoadResourceStatus::DependencyError: return "DependencyError";
        case LoadResourceStatus::TypeError: return "TypeError";
        case LoadResourceStatus::AssetError: return "AssetError";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new status is left out.
    return "AssetError";
}

namespace {

// One request, moved from the queue to an agent and then into Succeed or Fail, so it has one
// holder at a time and is answered at most once.
struct Task {
    std::string assetName;
    // Not owned: the type info must outlive the request, which may wait for many frames.
    const engine::TypeInfo* type = nullptr;
    int priority = 0;
    LoadAssetCallbacks callbacks;
    std::any userData;
    int requestFrame = 0;
    double startTime = 0;
};

// One entry per distinct asset, with the number of successful loads not yet given back through
// UnloadAsset.
struct Held {
    engine::Ref<engine::Asset> asset;
    int count = 0;
};

void Succeed(Task task, engine::Asset* asset);
void Fail(Task task, LoadResourceStatus status, const std::string& message);

// One load at a time through one helper. The helper may answer inside a step or on a
// later frame; the agent touches nothing of itself after handing a step over, since the
// answer may already have finished the load.
class Agent {
public:
    // The helper is kept twice: the component handle tells whether it still lives, the plain
    // pointer makes the calls. The handlers are bound to this address, which is why the agent
    // can't be copied and is held by shared_ptr.
    Agent(engine::Component* component, ILoadResourceAgentHelper* helper) : component_(component), helper_(helper) {
        helper_->AddHandler(LoadResourceAgentHelperEvent::ReadFileComplete,
                            EventHandler::Bind(this, &Agent::OnReadFileComplete));
        helper_->AddHandler(LoadResourceAgentHelperEvent::LoadComplete,
                            EventHandler::Bind(this, &Agent::OnLoadComplete));
        helper_->AddHandler(LoadResourceAgentHelperEvent::Error, EventHandler::Bind(this, &Agent::OnError));
    }
    Agent(const Agent&) = delete;

    bool Alive() const { return static_cast<bool>(component_); }
    bool Busy() const { return task_.has_value(); }
    // Empties the agent without calling the helper's Reset, so it also works when the helper is
    // already destroyed.
    std::optional<Task> TakeTask() { return std::exchange(task_, std::nullopt); }

    // Unsubscribes and destroys the helper's object.
    void Retire() {
        if (!component_) return;
        // Unsubscribing comes before the destruction, so a late answer from the helper can't reach
        // an agent that is gone.
        helper_->RemoveHandler(LoadResourceAgentHelperEvent::ReadFileComplete,
                               EventHandler::Bind(this, &Agent::OnReadFileComplete));
        helper_->RemoveHandler(LoadResourceAgentHelperEvent::LoadComplete,
                               EventHandler::Bind(this, &Agent::OnLoadComplete));
        helper_->RemoveHandler(LoadResourceAgentHelperEvent::Error, EventHandler::Bind(this, &Agent::OnError));
        engine::World::Destroy(component_->gameObject());
        component_.Reset();
    }

    void Start(Task task) {
        // The path is worked out first because the next line moves the task away.
        const std::string fullPath = engine::AssetDatabase::FullPath(task.assetName);
        task_ = std::move(task);
        // Set before the call, since ReadFile may answer inside it and OnReadFileComplete ignores
        // answers while this is false.
        reading_ = true;
        ILoadResourceAgentHelper* helper = helper_;
        if (!engine::GuardedCall("Resource.ReadFile", [&] { helper->ReadFile(fullPath); })) {
            // Still reading means that no answer came before the call failed, so the task is still
            // here to be failed. Otherwise a handler has already moved it on or ended it.
            if (reading_) Finish(LoadResourceStatus::AssetError, "the load agent's helper failed to read the file");
        }
    }

private:
    void OnReadFileComplete(const void*, const GameEventArgs& e) {
        // A read answer counts only in the reading stage; a repeated one, or one after an error,
        // is dropped.
        if (!task_ || !reading_) return;
        reading_ = false;
        engine::Object* resource =
            static_cast<const LoadResourceAgentHelperReadFileCompleteEventArgs&>(e).resource.Get();
        // Copied out because LoadAsset may answer inside the call, which moves the task away while
        // the helper may still be using the name.
        const std::string name = task_->assetName;
        const engine::TypeInfo* type = task_->type;
        ILoadResourceAgentHelper* helper = helper_;
        if (!engine::GuardedCall("Resource.LoadAsset", [&] { helper->LoadAsset(resource, name, *type); })) {
            // The task may have ended inside the call, and Finish needs one to release.
            if (task_ && !reading_)
                Finish(LoadResourceStatus::AssetError, "the load agent's helper failed to load the asset");
        }
    }

    void OnLoadComplete(const void*, const GameEventArgs& e) {
        if (!task_ || reading_) return;
        engine::Object* object = static_cast<const LoadResourceAgentHelperLoadCompleteEventArgs&>(e).asset.Get();
        auto* asset = dynamic_cast<engine::Asset*>(object);
        Task task = Release();
        if (asset)
            Succeed(std::move(task), asset);
        else
            Fail(std::move(task), LoadResourceStatus::AssetError, "the load agent's helper gave no asset");
    }

    void OnError(const void*, const GameEventArgs& e) {
        if (!task_) return;
        const auto& args = static_cast<const LoadResourceAgentHelperErrorEventArgs&>(e);
        // Status and message are copied before Release, which resets the helper, so the failure
        // callback doesn't depend on the event arguments.
        const LoadResourceStatus status = args.status;
        const std::string message = args.errorMessage;
        Fail(Release(), status, message);
    }

    void Finish(LoadResourceStatus status, const std::string& message) { Fail(Release(), status, message); }

    // Frees the agent before anyone hears of the load, so a callback may load again.
    Task Release() {
        Task task = std::move(*task_);
        // Moving the value out leaves the optional engaged, so without this reset Busy would stay
        // true and the agent would never be given work again.
        task_.reset();
        reading_ = false;
        ILoadResourceAgentHelper* helper = helper_;
        engine::GuardedCall("Resource.Reset", [&] { helper->Reset(); });
        return task;
    }

    engine::Ref<engine::Component> component_;
    ILoadResourceAgentHelper* helper_;  // the component's; used only while it is alive
    std::optional<Task> task_;
    // Together with task_ this gives the stage: no task is idle, a task with true is reading, a
    // task with false is loading the asset.
    bool reading_ = false;
};

struct State {
    std::vector<Task> waiting;  // by priority, highest first; equal ones in request order
    std::vector<std::shared_ptr<Agent>> agents;
    engine::Ref<engine::GameObject> root;
    const engine::TypeInfo* helperType = nullptr;
    int agentCount = Resource::DEFAULT_AGENT_COUNT;
    bool rebuild = false;  // a new helper type waits for the agents to be idle
    std::vector<Held> held;
};

State& S() {
    static State s;
    return s;
}

const engine::TypeInfo& HelperType() {
    return S().helperType ? *S().helperType : DefaultLoadResourceAgentHelper::StaticType();
}

void Succeed(Task task, engine::Asset* asset) {
    auto& held = S().held;
    // Entries whose asset has gone are swept out here, so the list doesn't grow with dead handles.
    std::erase_if(held, [](const Held& h) { return !h.asset; });
    auto it = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.asset.Get() == asset; });
    // The count rises even when no success callback is set. Two loads of one asset make 2, so the
    // first UnloadAsset leaves 1 and the second unloads it.
    if (it == held.end())
        held.push_back(Held{asset, 1});
    else
        it->count += 1;
    if (!task.callbacks.success) return;
    // Measured from the request, so time spent waiting in the queue is included.
    const auto duration = static_cast<float>(engine::Time::realtimeSinceStartupAsDouble() - task.startTime);
    engine::GuardedCall("Resource.LoadAsset",
                        [&] { task.callbacks.success(task.assetName, asset, duration, task.userData); });
}

void Fail(Task task, LoadResourceStatus status, const std::string& message) {
    if (!task.callbacks.failure) {
        engine::Log::Warning("Can not load asset '" + task.assetName + "' (" + ToString(status) + "): " + message);
        return;
    }
    engine::GuardedCall("Resource.LoadAsset",
                        [&] { task.callbacks.failure(task.assetName, status, message, task.userData); });
}

std::shared_ptr<Agent> MakeAgent() {
    if (!S().root) {
        engine::GameObject* root = engine::GameObject::Create("Resource");
        engine::World::DontDestroyOnLoad(root);
        S().root = root;
    }
    // Both pointers are fixed before the first pass, so clearing helperType below doesn't disturb
    // the loop. The chosen type is tried first, then the default; if both fail the caller gets
    // nullptr.
    for (const engine::TypeInfo* type : {&HelperType(), &DefaultLoadResourceAgentHelper::StaticType()}) {
        engine::GameObject* go = engine::GameObject::Create(
            "Load Resource Agent Helper " + std::to_string(S().agents.size()), S().root->transform());
        engine::Component* c = go->AddComponent(*type);
        if (auto* helper = dynamic_cast<ILoadResourceAgentHelper*>(c); helper && c->IsAlive()) {
            return std::make_shared<Agent>(c, helper);
        }
        engine::Log::Error("Resource: '" + type->Name() +
                           "' is not a load resource agent helper; the default one is used");
        engine::World::DestroyImmediate(go);
        // Forgetting the type sends later agents straight to the default, without repeating the
        // failed attempt.
        S().helperType = nullptr;
    }
    return nullptr;
}

// Agents are made only on demand. With a limit of 3 and two busy agents a third is made; with
// three busy the answer is nullptr and the task keeps waiting.
std::shared_ptr<Agent> IdleAgent() {
    for (const auto& a : S().agents) {
        if (a->Alive() && !a->Busy()) return a;
    }
    if (static_cast<int>(S().agents.size()) >= S().agentCount) return nullptr;
    auto made = MakeAgent();
    if (made) S().agents.push_back(made);
    return made;
}

void Dispatch() {
    const int frame = engine::Time::frameCount();
    for (;;) {
        // The queue is searched afresh on each pass, because a callback run by Fail or Start may
        // add requests and invalidate iterators. Those carry the current frame number and are
        // skipped, so the loop ends. In frame 10 a priority 5 request made in frame 10 is passed
        // over for a priority 1 request from frame 9.
        auto& waiting = S().waiting;
        // Loads asked for in this frame wait for the next one.
        auto it =
            std::find_if(waiting.begin(), waiting.end(), [frame](const Task& t) { return t.requestFrame < frame; });
        if (it == waiting.end()) return;
        if (it->assetName.empty()) {
            Task task = std::move(*it);
            waiting.erase(it);
            Fail(std::move(task), LoadResourceStatus::NotExist, "The asset name is empty.");
            continue;
        }
        // The agent is found before the task leaves the queue, so a task without one keeps its
        // place. The shared_ptr copy keeps the agent alive through Start even if a callback calls
        // Reset.
        std::shared_ptr<Agent> agent = IdleAgent();
        if (!agent) return;
        Task task = std::move(*it);
        // Erased before Start, since a callback inside it may insert into this vector.
        waiting.erase(it);
        agent->Start(std::move(task));
    }
}

}  // namespace

void Resource::InitResources(std::function<void()> callback) {
    // Nothing to prepare for loose files; the answer still comes on a later frame, as it
    // would after reading a version list.
    engine::MainThread::Post([callback = std::move(callback)] {
        if (callback) callback();
    });
}

void Resource::LoadAsset(const std::string& assetName, int priority, LoadAssetCallbacks callbacks, std::any userData) {
    LoadAsset(assetName, engine::TypeOf<engine::Asset>(), priority, std::move(callbacks), std::move(userData));
}

void Resource::LoadAsset(const std::string& assetName, const engine::TypeInfo& assetType, int priority,
                         LoadAssetCallbacks callbacks, std::any userData) {
    if (!engine::MainThread::IsMainThread()) {
        // The module is the main thread's; a request from elsewhere joins it there.
        engine::MainThread::Post([assetName, &assetType, priority, callbacks = std::move(callbacks),
                                  userData = std::move(userData)]() mutable {
            LoadAsset(assetName, assetType, priority, std::move(callbacks), std::move(userData));
        });
        return;
    }
    Task task{assetName,
              &assetType,
              priority,
              std::move(callbacks),
              std::move(userData),
              engine::Time::frameCount(),
              engine::Time::realtimeSinceStartupAsDouble()};
    auto& waiting = S().waiting;
    // Stopping at the first strictly lower priority keeps equal ones in request order: a new 3 in
    // 5, 3, 3, 1 goes in just before the 1.
    auto at = std::find_if(waiting.begin(), waiting.end(), [priority](const Task& t) { return t.priority < priority; });
    waiting.insert(at, std::move(task));
}

void Resource::UnloadAsset(engine::Object* asset) {
    if (!asset) {
        engine::Log::Warning("Resource.UnloadAsset: the asset is none");
        return;
    }
    auto& held = S().held;
    // Compared as addresses only: the object may be gone already.
    auto it = std::find_if(held.begin(), held.end(), [&](const Held& h) {
        return h.asset && static_cast<const engine::Object*>(h.asset.Get()) == asset;
    });
    if (it == held.end()) {
        engine::Log::Warning("Resource.UnloadAsset: the asset was not loaded through the resource module");
        return;
    }
    if (--it->count > 0) return;
    // The pointer is taken first, because erasing the entry destroys the handle it comes from.
    const engine::Asset* gone = it->asset.Get();
    held.erase(it);
    engine::AssetDatabase::UnloadAsset(gone);
}

bool Resource::HasAsset(const std::string& assetName) { return engine::AssetDatabase::HasAsset(assetName); }

bool Resource::SetLoadResourceAgentHelper(const engine::TypeInfo& helperType, int agentCount) {
    if (!helperType.IsA(engine::TypeOf<engine::Component>()) || !helperType.CanCreate()) {
        engine::Log::Warning("Resource: '" + helperType.Name() + "' is not a component type; the helper stays");
        return false;
    }
    S().helperType = &helperType;
    // Zero or a negative count becomes 1; with no agents allowed the queue would never move.
    S().agentCount = std::max(1, agentCount);
    // Running loads keep their old helpers; Update swaps the agents once none is busy.
    S().rebuild = true;
    return true;
}

std::size_t Resource::WaitingTaskCount() { return S().waiting.size(); }

std::size_t Resource::LoadingTaskCount() {
    return static_cast<std::size_t>(
        std::count_if(S().agents.begin(), S().agents.end(), [](const auto& a) { return a->Busy(); }));
}

void Resource::Update() {
    auto& agents = S().agents;
    // A helper destroyed under its agent cannot answer any more.
    for (size_t i = 0; i < agents.size();) {
        if (agents[i]->Alive()) {
            ++i;
            continue;
        }
        // This copy keeps the agent alive past the erase. It leaves the list before Fail runs the
        // callback, and the loop checks the size again afterwards, so a callback may even call
        // Reset.
        const std::shared_ptr<Agent> dead = agents[i];
        agents.erase(agents.begin() + static_cast<std::ptrdiff_t>(i));
        if (auto task = dead->TakeTask()) {
            Fail(std::move(*task), LoadResourceStatus::NotReady, "the load agent's helper was destroyed");
        }
    }
    if (S().rebuild) {
        // Returning here also holds back Dispatch, so no new load starts and the busy agents can
        // run dry.
        if (LoadingTaskCount() > 0) return;
        S().rebuild = false;
        auto old = std::move(S().agents);
        S().agents.clear();
        for (const auto& a : old) a->Retire();
    }
    Dispatch();
}

void Resource::Reset() {
    S().waiting.clear();
    auto old = std::move(S().agents);
    S().agents.clear();
    // Retiring drops the handlers, so loads still under way end without any callback.
    for (const auto& a : old) a->Retire();
    S().root.Reset();
    S().helperType = nullptr;
    S().agentCount = DEFAULT_AGENT_COUNT;
    S().rebuild = false;
    S().held.clear();
}

}  // namespace framework
