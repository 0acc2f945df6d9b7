/*
 * Forwards presses and releases from two input sources straight to two events. No state is kept
 * and nothing is paired, so a release is passed on even when no press came before it.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDownUp.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicMouseDownUp, "Tallmoor.LevelLogicMouseDownUp")

void LevelLogicMouseDownUp::Bind(engine::TypeBuilder<LevelLogicMouseDownUp>& b) {
    b.Field("downEvent", &LevelLogicMouseDownUp::downEvent).Field("upEvent", &LevelLogicMouseDownUp::upEvent);
}

void LevelLogicMouseDownUp::OnPointerDown(engine::PointerEventData&) { downEvent.Invoke(); }
void LevelLogicMouseDownUp::OnPointerUp(engine::PointerEventData&) { upEvent.Invoke(); }
void LevelLogicMouseDownUp::OnMouseDown() { downEvent.Invoke(); }
void LevelLogicMouseDownUp::OnMouseUp() { upEvent.Invoke(); }

}  // namespace Tallmoor
