/*
 * Takes a form from asset name to open form and back into a pool. OpenUIForm either reuses a
 * closed instance or records a pending load, and both ways meet in InternalOpenUIForm, which has
 * the helper make the host form and then runs the form's callbacks in a fixed order. CloseUIForm
 * takes the form out again and hands its instance to Unspawn. The functions share one State.
 * Helpers, form logic and listeners can call back into the layer, so records to be dropped are
 * moved out of its containers before the helper runs, and forms are held by Ref across callbacks.
 */
#include "framework/ui/UI.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/event/EventPool.h"
#include "framework/resource/Resource.h"
#include "framework/ui/CloseUIFormCompleteEventArgs.h"
#include "framework/ui/DefaultUIFormHelper.h"
#include "framework/ui/DefaultUIGroupHelper.h"
#include "framework/ui/OpenUIFormFailureEventArgs.h"
#include "framework/ui/OpenUIFormSuccessEventArgs.h"

namespace framework {
namespace {

// What a pending load needs in order to open or fail later, kept under its serial id until the
// load answers or is cancelled.
struct Loading {
    std::string assetName;
    std::string groupName;
    bool pauseCoveredUIForm = false;
    std::any userData;
};

// One instance the layer made, open or waiting in the pool.
struct Instance {
    std::string assetName;
    engine::Ref<engine::Asset> asset;
    engine::Ref<engine::Object> object;
    engine::Ref<UIForm> form;  // set once the helper has made the host form
    bool inUse = true;
    double releasedAt = 0;  // real time of the close
};

// Everything the layer remembers, in one object, so that Reset can replace it in one assignment.
// Cancelling moves a serial id from loading to toRelease, so an id is not in both.
struct State {
    std::vector<std::unique_ptr<UIGroup>> groups;
    int serial = 0;
    std::map<int, Loading> loading;
    std::set<int> toRelease;          // cancelled loads still to answer
    std::vector<Instance> instances;  // closed ones in the order they closed, after the rest
    std::unique_ptr<IUIFormHelper> helper;
    // Null stands for DefaultUIGroupHelper, which AddUIGroup then picks.
    const engine::TypeInfo* groupHelperType = nullptr;
    engine::Ref<engine::Transform> instanceRoot;
    int capacity = UI::DEFAULT_INSTANCE_CAPACITY;
    float expireTime = UI::DEFAULT_INSTANCE_EXPIRE_TIME;
    std::uint64_t generation = 0;  // load answers from before a reset are ignored
};

// Built on first use, so it does not depend on the order in which static objects elsewhere are set
// up.
State& S() {
    static State s;
    return s;
}

// Makes the default helper when none is held, which is how SetUIFormHelper(nullptr) restores it.
IUIFormHelper& Helper() {
    if (!S().helper) S().helper = std::make_unique<DefaultUIFormHelper>();
    return *S().helper;
}

// Common end of the failure paths: one warning in the log and one queued failure event.
void Fail(int serialId, const std::string& assetName, const std::string& groupName, bool pauseCoveredUIForm,
          const std::string& message, std::any userData) {
    engine::Log::Warning("Open UI form failure, asset name '" + assetName + "', UI group name '" + groupName +
                         "', error message '" + message + "'.");
    EventPool::Fire(nullptr, OpenUIFormFailureEventArgs::Create(serialId, assetName, groupName, pauseCoveredUIForm,
                                                                message, std::move(userData)));
}

// The record goes for good: the helper destroys the instance and gives the asset back.
void ReleaseInstance(Instance instance) {
    // For an instance that was destroyed from outside there is no live object left, but the helper
    // is still called because the asset has to go back.
    engine::Asset* asset = instance.asset.Get();
    engine::Object* object = instance.object.Get();
    engine::GuardedCall("UI.ReleaseUIForm", [&] { Helper().ReleaseUIForm(asset, object); });
}

// Matching records are taken out first and released after the loop. The helper may come back into
// the layer and change instances, which would invalidate the iterator.
void ReleaseWhere(const std::function<bool(const Instance&)>& pred) {
    auto& instances = S().instances;
    std::vector<Instance> gone;
    for (auto it = instances.begin(); it != instances.end();) {
        if (pred(*it)) {
            gone.push_back(std::move(*it));
            it = instances.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& instance : gone) ReleaseInstance(std::move(instance));
}

// Counts closed instances only; those in use never push one out. With a capacity of 16 and 17
// closed, the loop runs once.
void EnforceCapacity() {
    auto& instances = S().instances;
    std::size_t closed = UI::ClosedInstanceCount();
    // SetInstanceCapacity keeps the capacity at zero or above, so the cast cannot turn a negative
    // number into a huge limit.
    while (closed > static_cast<std::size_t>(S().capacity)) {
        // The earliest closed one goes first.
        auto it = std::find_if(instances.begin(), instances.end(), [](const Instance& i) { return !i.inUse; });
        // Moved out and erased before the release, so the list no longer holds the record while
        // the helper runs.
        Instance gone = std::move(*it);
        instances.erase(it);
        ReleaseInstance(std::move(gone));
        --closed;
    }
}

// A closed instance of the asset, now in use again; nullptr when there is none.
Instance* Spawn(const std::string& assetName) {
    for (auto& instance : S().instances) {
        // A closed instance whose object was destroyed is passed over and left for Update to drop.
        // Of several matches, the one closed earliest is taken.
        if (!instance.inUse && instance.object && instance.assetName == assetName) {
            instance.inUse = true;
            // Points into the vector, so it is good only until instances next changes.
            return &instance;
        }
    }
    return nullptr;
}

// Marks the form's instance closed and stamps the time from which its expiry counts. With a
// capacity of 0 it is released again before this returns.
void Unspawn(const UIForm* form) {
    auto& instances = S().instances;
    auto it = std::find_if(instances.begin(), instances.end(), [&](const Instance& i) { return i.form.Get() == form; });
    if (it == instances.end()) return;
    Instance closed = std::move(*it);
    // Erasing and appending keeps the closed records in the order they closed, which
    // EnforceCapacity relies on to find the oldest.
    instances.erase(it);
    closed.inUse = false;
    closed.releasedAt = engine::Time::realtimeSinceStartupAsDouble();
    instances.push_back(std::move(closed));
    EnforceCapacity();
}

// Linear search by object; null when no record holds it.
Instance* FindInstance(const engine::Object* object) {
    for (auto& instance : S().instances) {
        if (instance.object.Get() == object) return &instance;
    }
    return nullptr;
}

void OnLoadFailure(int serialId, LoadResourceStatus status, const std::string& message) {
    // A cancelled load that fails ends silently: its mark is erased and no event is fired.
    if (S().toRelease.erase(serialId) > 0) return;
    auto it = S().loading.find(serialId);
    if (it == S().loading.end()) return;
    // Moved out first, since the erase destroys the record the iterator points to.
    Loading info = std::move(it->second);
    S().loading.erase(it);
    Fail(serialId, info.assetName, info.groupName, info.pauseCoveredUIForm,
         std::string("Load UI form failure (") + ToString(status) + "): " + message, std::move(info.userData));
}

}  // namespace

bool UI::AddUIGroup(const std::string& uiGroupName, int depth, IUIGroupHelper* helper) {
    if (uiGroupName.empty()) {
        engine::Log::Warning("UI group name is invalid.");
        return false;
    }
    // A name already taken is refused without a warning.
    if (HasUIGroup(uiGroupName)) return false;
    engine::Component* component = nullptr;
    if (helper) {
        // The helper interface is not an engine type, so this casts across to the component side
        // of the same object. It gives null when the helper is not a component.
        component = dynamic_cast<engine::Component*>(helper);
        if (!component || !component->IsAlive()) {
            engine::Log::Warning("UI group '" + uiGroupName + "': the group helper is not a component.");
            return false;
        }
    } else {
        engine::GameObject* go =
            engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), uiGroupName, InstanceRoot());
        if (auto* rect = dynamic_cast<engine::RectTransform*>(go->transform())) {
            // Anchors on opposite corners with a zero size delta make the rectangle follow the
            // size of its parent.
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
            rect->SetSizeDelta({0, 0});
            rect->SetAnchoredPosition({0, 0});
        }
        const engine::TypeInfo& type = S().groupHelperType ? *S().groupHelperType : DefaultUIGroupHelper::StaticType();
        component = go->AddComponent(type);
        helper = dynamic_cast<IUIGroupHelper*>(component);
        if (!helper || !component->IsAlive()) {
            engine::Log::Error("UI group '" + uiGroupName + "': '" + type.Name() + "' is not a UI group helper.");
            // The object was made for this group alone, so a failed call takes it away again and
            // leaves no empty root behind.
            engine::World::DestroyImmediate(go);
            return false;
        }
    }
    // Groups are held by pointer, so a UIGroup handed out earlier stays in place when the vector
    // grows.
    S().groups.push_back(std::make_unique<UIGroup>(uiGroupName, depth, component, helper));
    return true;
}

bool UI::HasUIGroup(const std::string& uiGroupName) { return GetUIGroup(uiGroupName) != nullptr; }

UIGroup* UI::GetUIGroup(const std::string& uiGroupName) {
    for (const auto& g : S().groups) {
        if (g->Name() == uiGroupName) return g.get();
    }
    return nullptr;
}

std::vector<UIGroup*> UI::GetAllUIGroups() {
    std::vector<UIGroup*> out;
    for (const auto& g : S().groups) out.push_back(g.get());
    return out;
}

int UI::UIGroupCount() { return static_cast<int>(S().groups.size()); }

void UI::SetInstanceRoot(engine::Transform* root) { S().instanceRoot = root; }

engine::Transform* UI::InstanceRoot() {
    // Also the case when the root set earlier has been destroyed: a new one is then made.
    if (!S().instanceRoot) {
        engine::GameObject* go =
            engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "UI Form Instances");
        go->AddComponent<engine::Canvas>();
        engine::World::DontDestroyOnLoad(go);
        S().instanceRoot = go->transform();
    }
    return S().instanceRoot.Get();
}

bool UI::SetUIGroupHelperType(const engine::TypeInfo& helperType) {
    // This checks for a component that can be created. Whether it is also a group helper is tested
    // in AddUIGroup, on the component made from it.
    if (!helperType.IsA(engine::TypeOf<engine::Component>()) || !helperType.CanCreate()) {
        engine::Log::Warning("UI: '" + helperType.Name() + "' is not a component type; the group helper stays");
        return false;
    }
    // Only the address is kept, so the type info must outlive this setting.
    S().groupHelperType = &helperType;
    return true;
}

void UI::SetUIFormHelper(std::unique_ptr<IUIFormHelper> helper) { S().helper = std::move(helper); }

IUIFormHelper& UI::GetUIFormHelper() { return Helper(); }

int UI::OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName, int priority,
                   bool pauseCoveredUIForm, std::any userData) {
    // Taken before any check, so that a refused opening also has an id for its failure event. The
    // first id is 1, and 0 is what a recycled form carries.
    const int serialId = ++S().serial;
    if (uiFormAssetName.empty()) {
        Fail(serialId, uiFormAssetName, uiGroupName, pauseCoveredUIForm, "UI form asset name is invalid.",
             std::move(userData));
        return serialId;
    }
    UIGroup* group = GetUIGroup(uiGroupName);
    if (!group) {
        Fail(serialId, uiFormAssetName, uiGroupName, pauseCoveredUIForm, "UI group '" + uiGroupName + "' is not exist.",
             std::move(userData));
        return serialId;
    }
    if (Instance* instance = Spawn(uiFormAssetName)) {
        // The false and the 0 mean a reused instance and no time spent loading.
        InternalOpenUIForm(serialId, uiFormAssetName, *group, instance->object.Get(), pauseCoveredUIForm, false, 0,
                           std::move(userData));
        return serialId;
    }
    // Recorded before the load is requested, so the answer finds its entry however soon it comes.
    S().loading.emplace(serialId, Loading{uiFormAssetName, uiGroupName, pauseCoveredUIForm, std::move(userData)});
    const std::uint64_t generation = S().generation;
    LoadAssetCallbacks callbacks;
    // The callbacks carry the id and the generation; the rest is looked up in loading. Reset
    // starts the ids over, so without the generation a late answer for an old id 3 could be taken
    // for the new opening with id 3.
    callbacks.success = [serialId, generation](const std::string&, engine::Asset* asset, float duration,
                                               const std::any&) {
        if (generation == S().generation) UI::OnLoadSuccess(serialId, asset, duration);
    };
    callbacks.failure = [serialId, generation](const std::string&, LoadResourceStatus status,
                                               const std::string& message, const std::any&) {
        if (generation == S().generation) OnLoadFailure(serialId, status, message);
    };
    Resource::LoadAsset(uiFormAssetName, priority, std::move(callbacks));
    return serialId;
}

bool UI::IsLoadingUIForm(int serialId) { return S().loading.count(serialId) > 0; }

bool UI::IsLoadingUIForm(const std::string& uiFormAssetName) {
    return std::any_of(S().loading.begin(), S().loading.end(),
                       [&](const auto& kv) { return kv.second.assetName == uiFormAssetName; });
}

std::vector<int> UI::GetAllLoadingUIFormSerialIds() {
    std::vector<int> out;
    // The map is sorted by key, which gives the ascending order.
    for (const auto& kv : S().loading) out.push_back(kv.first);
    return out;
}

bool UI::HasUIForm(int serialId) { return GetUIForm(serialId) != nullptr; }

bool UI::HasUIForm(const std::string& uiFormAssetName) { return GetUIForm(uiFormAssetName) != nullptr; }

UIForm* UI::GetUIForm(int serialId) {
    for (const auto& g : S().groups) {
        if (UIForm* f = g->GetUIForm(serialId)) return f;
    }
    return nullptr;
}

UIForm* UI::GetUIForm(const std::string& uiFormAssetName) {
    for (const auto& g : S().groups) {
        if (UIForm* f = g->GetUIForm(uiFormAssetName)) return f;
    }
    return nullptr;
}

std::vector<UIForm*> UI::GetUIForms(const std::string& uiFormAssetName) {
    std::vector<UIForm*> out;
    for (const auto& g : S().groups) {
        for (UIForm* f : g->GetUIForms(uiFormAssetName)) out.push_back(f);
    }
    return out;
}

std::vector<UIForm*> UI::GetAllLoadedUIForms() {
    std::vector<UIForm*> out;
    for (const auto& g : S().groups) {
        for (UIForm* f : g->GetAllUIForms()) out.push_back(f);
    }
    return out;
}

// Between RemoveUIForm and OnRecycle a form still points to its group without being in it, so the
// group is asked too. The pointer is read, so it must be null or point to a form that still
// exists.
bool UI::IsValidUIForm(const UIForm* uiForm) {
    if (!uiForm) return false;
    UIGroup* group = uiForm->UIGroup();
    return group && group->Find(uiForm) != nullptr;
}

void UI::RefocusUIForm(UIForm* uiForm, std::any userData) {
    if (!IsValidUIForm(uiForm)) {
        engine::Log::Warning("UI form is not open; it can not be refocused.");
        return;
    }
    engine::Ref<UIForm> form(uiForm);
    UIGroup* group = uiForm->UIGroup();
    group->RefocusUIForm(uiForm);
    group->Refresh();
    // A listener may have closed it while its group refreshed.
    if (form && IsValidUIForm(form.Get())) form->OnRefocus(userData);
}

void UI::CloseUIForm(int serialId, std::any userData) {
    if (IsLoadingUIForm(serialId)) {
        // The load itself goes on. Its id is kept so that OnLoadSuccess can give the asset back
        // when it arrives. No close event is fired, as nothing was opened.
        S().toRelease.insert(serialId);
        S().loading.erase(serialId);
        return;
    }
    UIForm* form = GetUIForm(serialId);
    if (!form) {
        engine::Log::Warning("Can not find UI form '" + std::to_string(serialId) + "'.");
        return;
    }
    CloseUIForm(form, std::move(userData));
}

void UI::CloseUIForm(UIForm* uiForm, std::any userData) {
    if (!IsValidUIForm(uiForm)) {
        engine::Log::Warning("UI form is not open; it can not be closed.");
        return;
    }
    engine::Ref<UIForm> form(uiForm);
    UIGroup* group = uiForm->UIGroup();
    // Copied now for the event, because the form may be destroyed by its own callbacks before the
    // event is made.
    const int serialId = uiForm->SerialId();
    const std::string assetName = uiForm->UIFormAssetName();
    // False: a listener of its pause closed it first.
    if (!group->RemoveUIForm(uiForm)) return;
    if (form) form->OnClose(false, userData);
    group->Refresh();
    EventPool::Fire(nullptr,
                    CloseUIFormCompleteEventArgs::Create(serialId, assetName, group->Name(), std::move(userData)));
    if (!form) return;
    // Recycled before Unspawn, because from there on the instance may be reused or, over capacity,
    // released.
    form->OnRecycle();
    Unspawn(form.Get());
}

void UI::CloseAllLoadedUIForms(std::any userData) {
    // Refs to the forms are collected first: closing changes the groups, and a callback may close
    // or destroy a form that is still to come in the list.
    std::vector<engine::Ref<UIForm>> forms;
    for (UIForm* f : GetAllLoadedUIForms()) forms.emplace_back(f);
    for (const auto& f : forms) {
        if (f && IsValidUIForm(f.Get())) CloseUIForm(f.Get(), userData);
    }
}

void UI::CloseAllLoadingUIForms() {
    // Every pending id is marked before the records go, so late answers are handled as after a
    // single cancel.
    for (const auto& kv : S().loading) S().toRelease.insert(kv.first);
    S().loading.clear();
}

int UI::InstanceCapacity() { return S().capacity; }

void UI::SetInstanceCapacity(int capacity) {
    // A negative capacity becomes 0, which keeps no closed instance. A lower limit takes effect at
    // once.
    S().capacity = std::max(0, capacity);
    EnforceCapacity();
}

float UI::InstanceExpireTime() { return S().expireTime; }

// The comparison is false for NaN as well, so that also becomes 0. With 0, a closed instance goes
// at the next Update.
void UI::SetInstanceExpireTime(float seconds) { S().expireTime = seconds > 0 ? seconds : 0; }

std::size_t UI::ClosedInstanceCount() {
    return static_cast<std::size_t>(
        std::count_if(S().instances.begin(), S().instances.end(), [](const Instance& i) { return !i.inUse; }));
}

void UI::Update(float elapseSeconds, float realElapseSeconds) {
    // Instances destroyed from outside: their asset counts go back.
    ReleaseWhere([](const Instance& i) { return !i.object; });
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    const double expire = S().expireTime;
    // With an expire time of 60, an instance closed at 100.0 goes at the first update at or after
    // 160.0.
    ReleaseWhere([&](const Instance& i) { return !i.inUse && now - i.releasedAt >= expire; });
    for (const auto& g : S().groups) g->PurgeDestroyed();
    // By index: a form's update may add a group.
    for (std::size_t i = 0; i < S().groups.size(); ++i) S().groups[i]->Update(elapseSeconds, realElapseSeconds);
}

// Shared by the pool path and the load path. The object's record must already be in instances and
// marked in use.
void UI::InternalOpenUIForm(int serialId, const std::string& assetName, UIGroup& group, engine::Object* object,
                            bool pauseCoveredUIForm, bool isNewInstance, float duration, std::any userData) {
    UIForm* created = nullptr;
    // created stays null unless the helper gives a form, and the opening then fails below.
    engine::GuardedCall("UI.CreateUIForm", [&] { created = Helper().CreateUIForm(object, group, userData); });
    engine::Ref<UIForm> form(created);
    if (!form) {
        // A helper that refused the instance would refuse it again: it leaves the pool.
        ReleaseWhere([&](const Instance& i) { return i.object.Get() == object; });
        Fail(serialId, assetName, group.Name(), pauseCoveredUIForm, "Can not create UI form in UI form helper.",
             std::move(userData));
        return;
    }
    // Looked up here rather than passed in, because the helper may have changed instances and
    // moved its records. Unspawn later finds the record by this form.
    if (Instance* instance = FindInstance(object)) instance->form = form;
    form->OnInit(serialId, assetName, &group, pauseCoveredUIForm, isNewInstance, userData);
    // The logic's OnInit may have destroyed the form, and then there is nothing to add to the
    // group.
    if (!form) return;
    group.AddUIForm(form.Get());
    form->OnOpen(userData);
    group.Refresh();
    // The argument is moved only here, after the last callback that reads it.
    EventPool::Fire(nullptr, OpenUIFormSuccessEventArgs::Create(form.Get(), duration, std::move(userData)));
}

// Each way out that keeps no instance gives the loaded asset back through UnloadAsset.
void UI::OnLoadSuccess(int serialId, engine::Asset* asset, float duration) {
    if (S().toRelease.erase(serialId) > 0) {
        Resource::UnloadAsset(asset);
        return;
    }
    auto it = S().loading.find(serialId);
    if (it == S().loading.end()) {
        Resource::UnloadAsset(asset);
        return;
    }
    Loading info = std::move(it->second);
    S().loading.erase(it);
    // Looked up by name, as the pending record holds no group pointer.
    UIGroup* group = UI::GetUIGroup(info.groupName);
    engine::Object* object = nullptr;
    if (group) engine::GuardedCall("UI.InstantiateUIForm", [&] { object = Helper().InstantiateUIForm(asset); });
    if (!group || !object) {
        Resource::UnloadAsset(asset);
        Fail(serialId, info.assetName, info.groupName, info.pauseCoveredUIForm, "Can not instantiate UI form.",
             std::move(info.userData));
        return;
    }
    // From here the record stands for the loaded asset, which goes back through the helper's
    // ReleaseUIForm. That is why a failure in InternalOpenUIForm releases the record and does not
    // unload the asset itself.
    S().instances.push_back(Instance{info.assetName, asset, object, nullptr, true, 0});
    InternalOpenUIForm(serialId, info.assetName, *group, object, info.pauseCoveredUIForm, true, duration,
                       std::move(info.userData));
}

void UI::Reset() {
    // Counts on across the reset instead of returning to 0, so callbacks of earlier loads no
    // longer match. The old records are simply dropped, without a call to the form helper.
    const std::uint64_t generation = S().generation + 1;
    S() = State{};
    S().generation = generation;
}

}  // namespace framework
