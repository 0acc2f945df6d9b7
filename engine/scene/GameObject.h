#pragma once
// A game object: a name, an active flag, a transform and ordered components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject : public Object {
    ENGINE_OBJECT(GameObject, Object)
public:
    // Made in the active scene (or under `parent`), active, with a plain Transform.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The same with a transform of the given type (e.g. a RectTransform).
    static GameObject* CreateWith(const TypeInfo& transformType, std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string GetName() const override { return name_; }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by SetActive and SetParent: the frame asks it of every behaviour.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    // True from the start of its destruction on: a disable hook tells a teardown from a
    // deactivation by it.
    bool destroying() const { return destroying_; }

    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const;

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>(), [] { return std::unique_ptr<Component>(new T()); }));
    }
    // By registered type; nullptr (and an error entry) when the type cannot be made.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // Depth-first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const GameObject& go) {
            for (auto* c : go.GetComponents<T>()) out.push_back(c);
            return true;
        });
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the registered operation `method` on every component that has one.
    // Returns false (and writes a warning) when no component answered.
    bool SendMessage(std::string_view method, const Argument& argument);

    // An active object by name, or by path "A/B" from a root.
    static GameObject* Find(std::string_view nameOrPath);

    static void Bind(TypeBuilder<GameObject>& b);

private:
    friend class World;
    friend class Transform;
    GameObject() = default;
    Component* AddComponent(const TypeInfo& type, const std::function<std::unique_ptr<Component>()>& make);
    // Visits this object and its descendants depth-first; `fn` returns false to stop.
    template <class F>
    bool VisitTree(bool includeInactive, F&& fn) const;
    // Recomputes activeInHierarchy from the parent's, and the children's when it changed.
    void RefreshActiveInHierarchy();

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;  // the scene of the root
    bool destroying_ = false;
    size_t worldIndex_ = 0;
};

}  // namespace engine

// Template bodies that need Transform live at the end of Transform.h.
#include "engine/scene/Transform.h"
