/*
 * Registers a toggle that carries one extra event; the toggle never raises it itself, the linking
 * level does.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicLinkingToggle.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicLinkingToggle, "Tallmoor.LevelLogicLinkingToggle")

void LevelLogicLinkingToggle::Bind(engine::TypeBuilder<LevelLogicLinkingToggle>& b) {
    b.Field("linkEvent", &LevelLogicLinkingToggle::linkEvent);
}

}  // namespace Tallmoor
