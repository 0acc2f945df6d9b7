#pragma once
// Base of the interface components.
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class UIBehaviour : public Behaviour {
    ENGINE_OBJECT(UIBehaviour, Behaviour)
public:
    bool IsActive() const { return isActiveAndEnabled(); }
    // The object's rectangle transform, or nullptr on a plain transform.
    RectTransform* rectTransform() const;

protected:
    UIBehaviour() = default;
};

}  // namespace engine
