/*
 * Defines the base of what is attached to a game object, and the kind that has hooks and routines.
 * A component keeps a plain pointer back to its object and sends its lookups through it, while the
 * object owns the component. Behaviour adds state flags that its friends World and GameObject can
 * reach. GameObject.h is included only after both classes, because the inline bodies at the end
 * need GameObject complete while the declarations do not.
 */
#pragma once
// Components: the parts of a game object. Behaviours are the ones with hooks.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
    ENGINE_OBJECT(Component, Object)
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    std::string GetName() const override;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

private:
    friend class GameObject;
    friend class World;
    // Not owned. Null until the component is attached, so GameObject::AddComponent sets it only
    // after the constructor has run.
    GameObject* gameObject_ = nullptr;
};

// A component with an enabled flag, the lifecycle hooks and routines.
class Behaviour : public Component {
    ENGINE_OBJECT(Behaviour, Component)
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Runs the routine to its first suspension before returning. An empty Coroutine comes back if
    // the routine is invalid or the object inactive; awaiting that one continues at once.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    static void Bind(TypeBuilder<Behaviour>& b);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    // Tested by SetEnabled, so that a behaviour switched on later is woken before it is notified.
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable ran without a matching OnDisable
    // While set, SetEnabled still stores the flag but notifies nobody, and StartCoroutine refuses.
    bool destroying_ = false;
};

// The script base of game components.
using MonoBehaviour = Behaviour;

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {

inline bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
