/*
 * Creates, wakes, steps and destroys game objects, with the scenes and work lists held in one
 * shared State. NewObject stores an object and Activated sends Awake and OnEnable; RunStarts later
 * sends Start, and the update passes call only behaviours already started. Destroy queues an
 * object, ProcessPendingDestroys drains the queue, and DestroyObjectNow does the teardown. Hooks
 * may create or destroy things mid-pass, so lists are walked by index or as copies, and a removed
 * behaviour leaves a null slot. ProcessPendingDestroys closes those slots, so it must run between
 * passes, not inside one.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

// `objects` is the owner; scene roots and the behaviour lists hold raw pointers, so an entry must
// leave those lists before its object is freed.
struct State {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Main");
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    std::vector<Behaviour*> behaviours;
    // Set when UnregisterBehaviour nulls a slot, so that the sweep costs nothing when no behaviour
    // was removed.
    bool behavioursHaveHoles = false;
    // Behaviours not started yet, in the order they were added: an idle frame's start
    // pass walks these, not every behaviour.
    std::vector<Behaviour*> toStart;
    // Refs, because a queued object can be destroyed by another route before the queue is drained.
    std::vector<Ref<Object>> pending;
};

State& S() {
    static State s;
    return s;
}

// Lists parents before their children. With onlyActiveSelf an inactive child cuts off its whole
// branch, but `go` itself is added untested: for A with children B (inactive, holding C) and D the
// result is A, D; without the flag it is A, B, C, D.
void CollectSubtree(GameObject* go, bool onlyActiveSelf, std::vector<GameObject*>& out) {
    out.push_back(go);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (onlyActiveSelf && !child->activeSelf()) continue;
        CollectSubtree(child, onlyActiveSelf, out);
    }
}

// A snapshot, since hooks called while walking it can add or remove components; the Refs let the
// caller notice a behaviour that died meanwhile.
std::vector<Ref<Behaviour>> BehavioursOf(GameObject* go) {
    std::vector<Ref<Behaviour>> out;
    for (const auto& c : go->components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
    }
    return out;
}

}  // namespace

Scene& World::ActiveScene() { return *S().active; }
Scene& World::PersistentScene() { return *S().persistent; }

GameObject* World::NewObject(std::string name, const TypeInfo& transformType, Transform* parent) {
    // Checked before anything is stored, so a bad type leaves the world unchanged. The casts below
    // rely on it.
    if (!transformType.IsA(TypeOf<Transform>()) || !transformType.CanCreate()) {
        Log::Error("GameObject: '" + transformType.Name() + "' is not a transform type");
        return nullptr;
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name_ = std::move(name);
    // The size before the push is the new object's slot. DestroyObjectNow uses it to find the
    // object without a search.
    go->worldIndex_ = S().objects.size();
    S().objects.push_back(std::move(owned));
    std::unique_ptr<Component> t(static_cast<Component*>(transformType.Create().release()));
    t->gameObject_ = go;
    go->transform_ = static_cast<Transform*>(t.get());
    go->components_.push_back(std::move(t));
    // A null or dead parent makes the object a root of the active scene.
    if (parent && parent->IsAlive()) {
        go->transform_->AttachTo(parent, -1);
        go->RefreshActiveInHierarchy();
    } else {
        go->scene_ = S().active.get();
        AddRoot(go);
    }
    return go;
}

// Adding a root twice keeps its first position. A negative index, or one past the end, appends:
// with 3 roots, index 3 inserts at the end and index 4 is treated as an append.
void World::AddRoot(GameObject* go, int index) {
    if (!go->scene_) go->scene_ = S().active.get();
    auto& roots = go->scene_->roots_;
    if (std::find(roots.begin(), roots.end(), go) != roots.end()) return;
    if (index < 0 || index > static_cast<int>(roots.size()))
        roots.push_back(go);
    else
        roots.insert(roots.begin() + index, go);
}

// Looks in both scenes, so it does not depend on scene_, which it leaves unchanged.
void World::RemoveRoot(GameObject* go) {
    for (Scene* s : {S().active.get(), S().persistent.get()}) std::erase(s->roots_, go);
}

void World::RegisterBehaviour(Behaviour* b) {
    S().behaviours.push_back(b);
    S().toStart.push_back(b);
}

void World::UnregisterBehaviour(Behaviour* b) {
    auto& list = S().behaviours;
    auto it = std::find(list.begin(), list.end(), b);
    // The slot is nulled rather than erased, because a pass may be walking this list by index and
    // erasing would make it skip the next behaviour.
    if (it != list.end()) {
        *it = nullptr;
        S().behavioursHaveHoles = true;
    }
    std::replace(S().toStart.begin(), S().toStart.end(), b, static_cast<Behaviour*>(nullptr));
}

// An exception is logged under "Type.Hook" and goes no further, so one failing behaviour does not
// end the pass for the others.
void World::CallHook(Behaviour& b, void (Behaviour::*hook)(), const char* name) {
    try {
        (b.*hook)();
    } catch (const std::exception& e) {
        Log::Exception(e.what(), b.GetType().Name() + "." + name);
    } catch (...) {
        Log::Exception("unknown exception", b.GetType().Name() + "." + name);
    }
}

void World::Wake(Behaviour& b) {
    if (b.awoken_) return;
    // Set before the call, so an activation triggered from inside Awake cannot run it again, and
    // an Awake that throws is not retried.
    b.awoken_ = true;
    CallHook(b, &Behaviour::Awake, "Awake");
}

void World::NotifyEnable(Behaviour& b) {
    // Set first, so a component destroyed inside its own OnEnable still gets the matching
    // OnDisable.
    b.enableNotified_ = true;
    CallHook(b, &Behaviour::OnEnable, "OnEnable");
}

void World::NotifyDisable(Behaviour& b) {
    // Cleared first, so destroying the component from its OnDisable does not send a second one.
    b.enableNotified_ = false;
    CallHook(b, &Behaviour::OnDisable, "OnDisable");
}

// Awake and OnEnable run back to back for one behaviour before the next is touched, so a later
// behaviour's Awake can follow an earlier one's OnEnable. Objects that hooks add to the subtree
// are not visited by this walk.
void World::Activated(GameObject& root) {
    std::vector<GameObject*> objects;
    CollectSubtree(&root, true, objects);
    std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
    for (const auto& ref : refs) {
        GameObject* go = ref.Get();
        if (!go || go->destroying_) continue;
        for (const auto& bref : BehavioursOf(go)) {
            Behaviour* b = bref.Get();
            if (!b || b->destroying_ || !go->activeInHierarchy()) continue;
            Wake(*b);
            // Everything is tested again because Awake may have destroyed or disabled the
            // behaviour, or deactivated its object. The Ref comes first, before `b` is read.
            if (bref && b->enabled_ && !b->enableNotified_ && go->activeInHierarchy()) NotifyEnable(*b);
        }
    }
}

// Goes by enableNotified_, not the enabled flag, so OnDisable reaches just those that had an
// OnEnable. Branches already inactive by themselves are left out.
void World::Deactivated(GameObject& root) {
    std::vector<GameObject*> objects;
    CollectSubtree(&root, true, objects);
    std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
    for (const auto& ref : refs) {
        GameObject* go = ref.Get();
        if (!go) continue;
        for (const auto& bref : BehavioursOf(go)) {
            Behaviour* b = bref.Get();
            if (!b) continue;
            if (b->enableNotified_) NotifyDisable(*b);
            // Routines die with their object's activity, not with the component's flag.
            if (bref) RoutineScheduler::StopAll(*b);
        }
    }
}

void World::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (!go || !go->IsAlive()) return;
    // Scenes list roots only, so marking a child or a component moves its whole tree.
    GameObject* root = go->transform()->root()->gameObject();
    if (root->scene_ == S().persistent.get()) return;
    RemoveRoot(root);
    // Must be set between the two calls: AddRoot picks its list from scene_.
    root->scene_ = S().persistent.get();
    AddRoot(root);
}

bool World::IsPersistent(const GameObject* object) { return object && object->scene() == S().persistent.get(); }

void World::LoadEmptyScene(std::string name) {
    // A copy, since hooks run by the destruction can add roots to the scene's list. The Scene
    // object itself is kept and renamed, so references to it stay valid.
    auto roots = S().active->roots_;
    for (GameObject* go : roots) DestroyObjectNow(go);
    S().active->name_ = std::move(name);
}

// Duplicates are not filtered; the second entry finds the object dead and does nothing.
void World::Destroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    S().pending.emplace_back(object);
}

// Matches the queued object itself, so a component of a queued game object reports false.
bool World::IsPendingDestroy(const Object* object) {
    for (const auto& r : S().pending) {
        if (r.Get() == object) return true;
    }
    return false;
}

void World::ProcessPendingDestroys() {
    // Destroy hooks may destroy more; those go in the same pass.
    while (!S().pending.empty()) {
        // The queue is moved out so that a hook calling Destroy appends to a new one, not to the
        // list being walked.
        auto batch = std::move(S().pending);
        S().pending.clear();
        for (const auto& r : batch) DestroyImmediate(r.Get());
    }
    // Closing holes shifts indices: in A, null, B the last moves from 2 to 1.
    if (S().behavioursHaveHoles) {
        std::erase(S().behaviours, nullptr);
        S().behavioursHaveHoles = false;
    }
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        // Refused because the game object's transform_ and the tree links point at it.
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying the transform of '" + c->GetName() + "' is not allowed; destroy the object");
            return;
        }
        DestroyComponentNow(c);
    }
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->destroying_) return;
        // Stops a hook below from destroying the same component again.
        b->destroying_ = true;
        if (b->enableNotified_) NotifyDisable(*b);
        RoutineScheduler::StopAll(*b);
        if (b->awoken_) CallHook(*b, &Behaviour::OnDestroy, "OnDestroy");
        UnregisterBehaviour(b);
    }
    // The component leaves the behaviour lists and is marked dead before the erase, which frees
    // it.
    c->MarkDead();
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyObjectNow(GameObject* root) {
    if (!root->IsAlive() || root->destroying_) return;
    std::vector<GameObject*> objects;
    CollectSubtree(root, false, objects);
    // The whole tree is marked before any hook runs, so a hook that destroys an object in it
    // returns at once.
    for (GameObject* go : objects) go->destroying_ = true;

    // OnDisable goes to the whole tree before the first OnDestroy, so no OnDestroy runs while a
    // sibling still counts as enabled.
    for (GameObject* go : objects) {
        for (const auto& bref : BehavioursOf(go)) {
            Behaviour* b = bref.Get();
            if (!b) continue;
            if (b->enableNotified_) NotifyDisable(*b);
            RoutineScheduler::StopAll(*b);
        }
    }
    for (GameObject* go : objects) {
        for (const auto& bref : BehavioursOf(go)) {
            Behaviour* b = bref.Get();
            // An earlier hook may already have destroyed this component on its own.
            if (!b || b->destroying_) continue;
            b->destroying_ = true;
            if (b->awoken_) CallHook(*b, &Behaviour::OnDestroy, "OnDestroy");
        }
    }
    // Objects created under the dying tree by destroy hooks die with it.
    objects.clear();
    CollectSubtree(root, false, objects);

    // Unlinks the tree from a parent that lives on; links inside the tree are cut below.
    root->transform_->DetachFromParent();
    // Backwards through a parent-first list, so descendants die before their ancestors.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject* go = *it;
        for (const auto& c : go->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) UnregisterBehaviour(b);
            c->MarkDead();
        }
        go->transform_->children_.clear();
        go->transform_->parent_ = nullptr;
        go->MarkDead();
    }
    for (GameObject* go : objects) {
        auto& all = S().objects;
        const size_t i = go->worldIndex_;
        if (i >= all.size() || all[i].get() != go) continue;
        std::unique_ptr<GameObject> dying = std::move(all[i]);
        // Swap with the last: removing slot 1 of 5 moves slot 4 into it and sets that object's
        // index to 1. The last slot itself is excluded, as it has just been emptied and would be
        // read as null.
        if (i != all.size() - 1) {
            all[i] = std::move(all.back());
            all[i]->worldIndex_ = i;
        }
        all.pop_back();
    }
}

size_t World::ObjectCount() { return S().objects.size(); }

void World::RunStarts() {
    auto& list = S().toStart;
    if (list.empty()) return;
    // By index: a Start may add behaviours (they start next pass) or destroy some (their
    // places are cleared).
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || b->started_ || !b->awoken_ || b->destroying_ || !b->isActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not repeated.
        b->started_ = true;
        CallHook(*b, &Behaviour::Start, "Start");
    }
    // Those on inactive objects or disabled wait for a later pass.
    std::erase_if(list, [](Behaviour* b) { return !b || b->started_; });
}

void World::RunFixedUpdate() {
    auto& list = S().behaviours;
    // Fixed up front, so behaviours added by a hook wait for the next pass. Each slot is read
    // again by index, as an addition may reallocate the list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_ || b->destroying_ || !b->isActiveAndEnabled()) continue;
        CallHook(*b, &Behaviour::FixedUpdate, "FixedUpdate");
    }
}

void World::RunUpdate() {
    auto& list = S().behaviours;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_ || b->destroying_ || !b->isActiveAndEnabled()) continue;
        CallHook(*b, &Behaviour::Update, "Update");
    }
}

// A separate walk, not a second call inside RunUpdate's loop, so no LateUpdate is interleaved with
// the Updates.
void World::RunLateUpdate() {
    auto& list = S().behaviours;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_ || b->destroying_ || !b->isActiveAndEnabled()) continue;
        CallHook(*b, &Behaviour::LateUpdate, "LateUpdate");
    }
}

// Needs an awoken behaviour on an active object, but not an enabled or started one. It has its own
// try because CallHook takes hooks without arguments.
void World::SendApplicationPause(bool paused) {
    auto list = S().behaviours;
    for (Behaviour* b : list) {
        Ref<Behaviour> ref(b);
        if (!ref || !b->awoken_ || !b->gameObject()->activeInHierarchy()) continue;
        try {
            b->OnApplicationPause(paused);
        } catch (const std::exception& e) {
            Log::Exception(e.what(), b->GetType().Name() + ".OnApplicationPause");
        }
    }
}

void World::SendApplicationFocus(bool focused) {
    auto list = S().behaviours;
    for (Behaviour* b : list) {
        Ref<Behaviour> ref(b);
        if (!ref || !b->awoken_ || !b->gameObject()->activeInHierarchy()) continue;
        try {
            b->OnApplicationFocus(focused);
        } catch (const std::exception& e) {
            Log::Exception(e.what(), b->GetType().Name() + ".OnApplicationFocus");
        }
    }
}

void World::SendApplicationQuit() {
    auto list = S().behaviours;
    for (Behaviour* b : list) {
        Ref<Behaviour> ref(b);
        if (!ref || !b->awoken_ || !b->gameObject()->activeInHierarchy()) continue;
        CallHook(*b, &Behaviour::OnApplicationQuit, "OnApplicationQuit");
    }
}

void World::Reset() {
    // A destroy hook may create new roots, which the next pass takes. The limit keeps a hook that
    // always creates more from looping forever; what remains is freed with the list below.
    for (int pass = 0; pass < 3; ++pass) {
        for (Scene* s : {S().active.get(), S().persistent.get()}) {
            auto roots = s->roots_;
            for (GameObject* go : roots) DestroyObjectNow(go);
        }
    }
    S().pending.clear();
    S().behaviours.clear();
    S().behavioursHaveHoles = false;
    S().toStart.clear();
    S().objects.clear();
    S().active->roots_.clear();
    S().persistent->roots_.clear();
    S().active->name_ = "Main";
}

}  // namespace engine
