/*
 * Passes its rectangle to the group helper on each enable; a transform of another kind goes in as
 * null.
 */
#include "game/Scripts/Component/UI/SetSafeRect.h"

#include "engine/core/TypeBuilder.h"

#include "game/Scripts/AppFramework/UIForm/UIGroupHelper.h"

namespace Tallmoor {

ENGINE_REGISTER(SetSafeRect, "Tallmoor.SetSafeRect")

void SetSafeRect::OnEnable() { UIGroupHelper::SetRect(dynamic_cast<engine::RectTransform*>(transform()), false); }

}  // namespace Tallmoor
