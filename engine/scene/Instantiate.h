#pragma once
// Copies of live object trees through the field tables.
#include <type_traits>

#include "engine/scene/Component.h"

namespace engine {

// Copies `original` with all its children and components under `parent` (keeping local
// position, rotation and scale) or as a root of the active scene (keeping its world
// placement). References inside the copied tree point into the copy; others keep their
// target. The copy is named after the original with "(Clone)", keeps each object's active
// flag and each behaviour's enabled flag, and wakes like a new object once every field is
// set. nullptr (with an error) when the original is none or destroyed.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

namespace detail {
Component* InstantiateComponent(Component* original, Transform* parent);
}

// Copies the component's whole object and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, Transform* parent = nullptr) {
    return static_cast<T*>(detail::InstantiateComponent(original, parent));
}

}  // namespace engine
