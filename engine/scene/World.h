#pragma once
// Owns every game object, the scenes, the behaviour list the frame loop walks,
// and the deferred destroys.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class World;
    friend class Transform;
    friend class GameObject;
    std::string name_;
    std::vector<GameObject*> roots_;
};

class World {
public:
    static Scene& ActiveScene();
    // Holds the objects marked to survive scene loads.
    static Scene& PersistentScene();
    // Replaces the active scene by an empty one; persistent objects stay.
    static void LoadEmptyScene(std::string name);

    static void DontDestroyOnLoad(Object* object);
    static bool IsPersistent(const GameObject* object);

    // Takes effect at the end of the frame; the object reads as alive until then.
    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);
    static bool IsPendingDestroy(const Object* object);
    static void ProcessPendingDestroys();

    // The first active component of type T in the loaded scenes, depth-first from the roots.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (Scene* s : {&ActiveScene(), &PersistentScene()}) {
            for (GameObject* root : s->roots_) {
                if (T* c = root->GetComponentInChildren<T>(includeInactive)) return c;
            }
        }
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* s : {&ActiveScene(), &PersistentScene()}) {
            for (GameObject* root : s->roots_) {
                for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
            }
        }
        return out;
    }

    static size_t ObjectCount();

    // Frame-loop passes over live behaviours (the engine calls these).
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();

    // Destroys everything at once, persistent objects included (fresh world for tests).
    static void Reset();

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    static GameObject* NewObject(std::string name, const TypeInfo& transformType, Transform* parent);
    static void AddRoot(GameObject* go, int index = -1);
    static void RemoveRoot(GameObject* go);
    static void RegisterBehaviour(Behaviour* b);
    static void UnregisterBehaviour(Behaviour* b);

    // Hook calls inside the exception boundary.
    static void CallHook(Behaviour& b, void (Behaviour::*hook)(), const char* name);
    static void Wake(Behaviour& b);
    static void NotifyEnable(Behaviour& b);
    static void NotifyDisable(Behaviour& b);
    // Activation and deactivation passes over a subtree whose activeInHierarchy changed.
    static void Activated(GameObject& go);
    static void Deactivated(GameObject& go);
    static void DestroyObjectNow(GameObject* go);
    static void DestroyComponentNow(Component* c);
};

// The usual free-function spellings.
inline void Destroy(Object* o) { World::Destroy(o); }
inline void DestroyImmediate(Object* o) { World::DestroyImmediate(o); }
inline void DontDestroyOnLoad(Object* o) { World::DontDestroyOnLoad(o); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
