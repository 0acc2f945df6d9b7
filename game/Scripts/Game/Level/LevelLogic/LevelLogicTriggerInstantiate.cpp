/*
 * Copies the target under this component's own transform on each trigger and switches the copy on;
 * without a target it only warns.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerInstantiate.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerInstantiate, "Tallmoor.LevelLogicTriggerInstantiate")

void LevelLogicTriggerInstantiate::Bind(engine::TypeBuilder<LevelLogicTriggerInstantiate>& b) {
    b.Field("target", &LevelLogicTriggerInstantiate::target);
    b.Method("Trigger", &LevelLogicTriggerInstantiate::Trigger);
}

// The original is left untouched, so it can stay inactive as a template. The copy is activated
// explicitly because a copy of an inactive object would otherwise stay hidden.
void LevelLogicTriggerInstantiate::Trigger() {
    engine::GameObject* original = target.Get();
    if (!original) {
        Logger::Warn("[LevelLogicTriggerInstantiate] '" + GetName() + "' has no target; nothing is copied.");
        return;
    }
    // Instantiating under a parent keeps the local placement and appends the copy last.
    if (engine::GameObject* copy = engine::Instantiate(original, transform())) copy->SetActive(true);
}

}  // namespace Tallmoor
