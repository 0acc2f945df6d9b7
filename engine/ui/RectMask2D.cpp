/*
 * Gives the object a RectTransform on Awake if it has none; the mask binds no fields.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/TypeBuilder.h"

#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(RectMask2D, "engine.RectMask2D")

void RectMask2D::Awake() { RequireRectTransform(*gameObject()); }

void RectMask2D::Bind(TypeBuilder<RectMask2D>&) {}

}  // namespace engine
