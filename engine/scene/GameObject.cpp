/*
 * Builds game objects, keeps their effective active state current and manages their components.
 * SetActive changes the object's own flag, pushes the result down the transform tree and then
 * tells World. The public AddComponent checks a registered type and passes a factory to the
 * private form, which does the attaching. Slot 0 of components_ holds the transform, and the code
 * that replaces a transform depends on that.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"

namespace engine {

ENGINE_REGISTER(GameObject, "engine.GameObject")

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::NewObject(std::move(name), TypeOf<Transform>(), parent);
}

GameObject* GameObject::CreateWith(const TypeInfo& transformType, std::string name, Transform* parent) {
    return World::NewObject(std::move(name), transformType, parent);
}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    // An object is active only if its own flag and its parent's effective value are both true: a
    // set flag under an inactive parent gives false. The parent must be up to date first, hence
    // the walk from the top down.
    const bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    // Unchanged here means unchanged below: every child's value already follows this one.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (Transform* child : transform_->children_) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || !IsAlive()) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
    const bool now = activeInHierarchy_;
    // Only a change of the effective value is reported. Switching a child on under an inactive
    // parent sets activeSelf_ to true, but was and now are both false, so World is not told.
    if (was == now) return;
    if (now)
        World::Activated(*this);
    else
        World::Deactivated(*this);
}

// Read from the root, because scene_ is kept there; a child's own field is not consulted.
Scene* GameObject::scene() const { return transform_->root()->gameObject()->scene_; }

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.IsA(TypeOf<Component>()) || !type.CanCreate()) {
        Log::Error("AddComponent: cannot add a component of type '" + type.Name() + "' to '" + name_ + "'");
        return nullptr;
    }
    return AddComponent(
        type, [&type] { return std::unique_ptr<Component>(static_cast<Component*>(type.Create().release())); });
}

Component* GameObject::AddComponent(const TypeInfo& type, const std::function<std::unique_ptr<Component>()>& make) {
    if (!IsAlive() || destroying_) return nullptr;
    if (type.IsA(TypeOf<Transform>())) {
        // An exact type match returns the present transform without calling make.
        if (&transform_->GetType() == &type) return transform_;
        // A transform of another kind takes the place of the current one.
        std::unique_ptr<Component> made = make();
        auto* fresh = static_cast<Transform*>(made.get());
        fresh->gameObject_ = this;
        fresh->CopyFrom(*transform_);
        Transform* old = transform_;
        for (Transform* child : old->children_) child->parent_ = fresh;
        if (old->parent_) {
            // The new transform takes the old one's slot in the parent's list, so the sibling
            // order stays the same.
            for (auto& c : old->parent_->children_) {
                if (c == old) c = fresh;
            }
        }
        transform_ = fresh;
        components_[0]->MarkDead();
        // This assignment destroys the old transform, so the links to it must have been moved to
        // fresh before.
        components_[0] = std::move(made);
        fresh->OnParentChanged();
        return fresh;
    }
    std::unique_ptr<Component> made = make();
    Component* c = made.get();
    c->gameObject_ = this;
    components_.push_back(std::move(made));
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        World::RegisterBehaviour(b);
        // Waking can run hooks that destroy or switch off the component, so ref is tested before b
        // is touched again.
        Ref<Behaviour> ref(b);
        if (activeInHierarchy()) {
            World::Wake(*b);
            if (ref && b->enabled_ && !b->enableNotified_ && !b->destroying_ && activeInHierarchy())
                World::NotifyEnable(*b);
        }
    }
    return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        if (c->GetType().IsA(type)) return c.get();
    }
    return nullptr;
}

bool GameObject::SendMessage(std::string_view method, const Argument& argument) {
    std::vector<Ref<Component>> targets;
    // Collected first, because an invoked method may add or remove components and so invalidate an
    // iteration over components_.
    for (const auto& c : components_) targets.emplace_back(c.get());
    bool answered = false;
    for (const auto& ref : targets) {
        Component* c = ref.Get();
        if (!c) continue;
        const MethodInfo* m = c->GetType().FindMethod(method, argument.kind);
        // A method without parameters also answers a message that carries an argument, if no
        // method of the argument's kind exists.
        if (!m && argument.kind != ArgKind::None) m = c->GetType().FindMethod(method, ArgKind::None);
        if (!m) continue;
        answered = true;
        GuardedCall(c->GetType().Name() + "." + std::string(method), [&] { m->invoke(*c, argument); });
    }
    if (!answered) Log::Warning("SendMessage " + std::string(method) + " has no receiver on '" + name_ + "'");
    return answered;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    const auto slash = nameOrPath.find('/');
    for (Scene* s : {&World::ActiveScene(), &World::PersistentScene()}) {
        for (GameObject* root : s->GetRootGameObjects()) {
            if (slash != std::string_view::npos) {
                // For "A/B/C" the slash is at 1: the root must be named "A", and "B/C" goes on to
                // Transform::Find.
                if (root->name_ != nameOrPath.substr(0, slash) || !root->activeSelf_) continue;
                Transform* t = root->transform_->Find(nameOrPath.substr(slash + 1));
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
                continue;
            }
            GameObject* found = nullptr;
            root->VisitTree(false, [&](const GameObject& go) {
                if (go.name_ == nameOrPath) {
                    found = const_cast<GameObject*>(&go);
                    return false;
                }
                return true;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

void GameObject::Bind(TypeBuilder<GameObject>& b) { b.Method("SetActive", &GameObject::SetActive); }

}  // namespace engine
