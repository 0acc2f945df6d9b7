#pragma once
// Places a fresh, active copy of an authored object (often one kept inactive in the
// level) as the last child of its own object, at the target's local placement.
#include "engine/scene/GameObject.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerInstantiate : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerInstantiate, LevelLogicBase)
public:
    // The object to copy (required).
    engine::Ref<engine::GameObject> target;

    // Adds one more copy per call; not gated on being live.
    void Trigger();

    static void Bind(engine::TypeBuilder<LevelLogicTriggerInstantiate>& b);
};

}  // namespace Tallmoor
