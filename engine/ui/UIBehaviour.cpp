/*
 * Finds the object's RectTransform by a checked cast, made anew on each call.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(UIBehaviour, "engine.UIBehaviour")

RectTransform* UIBehaviour::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

}  // namespace engine
