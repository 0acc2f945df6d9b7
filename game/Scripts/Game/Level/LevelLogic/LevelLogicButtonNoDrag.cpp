/*
 * Passes a pointer click on to the onClick inspector event, unless the event data still marks the
 * pointer as dragging when the click arrives.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonNoDrag.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/events/PointerEventData.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicButtonNoDrag, "Tallmoor.LevelLogicButtonNoDrag")

void LevelLogicButtonNoDrag::Bind(engine::TypeBuilder<LevelLogicButtonNoDrag>& b) {
    b.Field("onClick", &LevelLogicButtonNoDrag::onClick);
}

void LevelLogicButtonNoDrag::OnPointerClick(engine::PointerEventData& eventData) {
    if (!eventData.dragging) onClick.Invoke();
}

}  // namespace Tallmoor
