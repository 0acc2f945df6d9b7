#pragma once
// Scene-component singletons: one live instance per class, found in the scene or
// created on the "MonoSingles" object, closed for good after the quit notice.
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/World.h"
#include "engine/util/Format.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

template <class T>
class MonoSingle : public engine::MonoBehaviour {
public:
    // The instance, creating it when needed; none after the quit notice.
    static T* Inst();
    // None while quitting, else the current instance; never creates.
    static T* SafeInst();
    static bool HasInstance();

    virtual void Setup() {}

protected:
    virtual void Initialization() {}
    // The creation hook; a class that overrides it calls this first.
    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct Statics {
        engine::Ref<T> inst;
        std::recursive_mutex lockObj;
        bool applicationIsQuitting = false;
    };
    static Statics& SingleState();
    static T* CreateNewInstance();
    static std::string QualifiedName() { return engine::TypeOf<T>().Name(); }
};

template <class T>
typename MonoSingle<T>::Statics& MonoSingle<T>::SingleState() {
    static Statics& s = []() -> Statics& {
        static Statics statics;
        // A fresh world (tests) forgets the instance and reopens the class.
        engine::Engine::AddResetHook([] {
            statics.inst.Reset();
            statics.applicationIsQuitting = false;
        });
        return statics;
    }();
    return s;
}

template <class T>
T* MonoSingle<T>::Inst() {
    Statics& s = SingleState();
    if (s.applicationIsQuitting) {
        Logger::Warn(
            engine::Format("[MonoSingle] Instance '{0}' already destroyed on application quit.", QualifiedName()));
        return nullptr;
    }
    if (T* live = s.inst.Get()) return live;
    std::lock_guard lock(s.lockObj);
    if (T* live = s.inst.Get()) return live;
    if (T* found = engine::World::FindObjectOfType<T>()) {
        s.inst = engine::Ref<T>(found);
        return found;
    }
    return CreateNewInstance();
}

template <class T>
T* MonoSingle<T>::CreateNewInstance() {
    Statics& s = SingleState();
    try {
        engine::GameObject* holder = engine::GameObject::Find("MonoSingles");
        if (!holder) {
            holder = engine::GameObject::Create("MonoSingles");
            engine::DontDestroyOnLoad(holder);
        }
        if (T* existing = holder->GetComponent<T>()) {
            s.inst = engine::Ref<T>(existing);
            return existing;
        }
        // The add wakes the component here, inside the lock; its creation hook
        // registers it and runs Initialization before the add returns.
        T* added = holder->AddComponent<T>();
        if (!added) throw std::runtime_error("the component could not be added");
        if (!s.inst) s.inst = engine::Ref<T>(added);
        return s.inst.Get();
    } catch (const std::exception& e) {
        Logger::Error(engine::Format("[MonoSingle] Failed to create instance of {0}: {1}", QualifiedName(), e.what()));
        return nullptr;
    }
}

template <class T>
T* MonoSingle<T>::SafeInst() {
    Statics& s = SingleState();
    if (s.applicationIsQuitting) return nullptr;
    return s.inst.Get();
}

template <class T>
bool MonoSingle<T>::HasInstance() {
    Statics& s = SingleState();
    return !s.applicationIsQuitting && s.inst.Get() != nullptr;
}

template <class T>
void MonoSingle<T>::Awake() {
    Statics& s = SingleState();
    if (s.applicationIsQuitting) return;
    std::lock_guard lock(s.lockObj);
    T* self = static_cast<T*>(this);
    T* current = s.inst.Get();
    if (current && current != self) {
        engine::Destroy(gameObject());
        return;
    }
    if (!current) {
        s.inst = engine::Ref<T>(self);
        engine::DontDestroyOnLoad(gameObject());
        Initialization();
    }
}

template <class T>
void MonoSingle<T>::OnApplicationQuit() {
    SingleState().applicationIsQuitting = true;
}

template <class T>
void MonoSingle<T>::OnDestroy() {
    Statics& s = SingleState();
    if (s.inst.Get() != static_cast<T*>(this)) return;
    std::lock_guard lock(s.lockObj);
    if (s.inst.Get() == static_cast<T*>(this)) s.inst.Reset();
}

}  // namespace Tallmoor
