#pragma once
// Puts an object where this component's object stands, at once.
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerSetLocation : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerSetLocation, LevelLogicBase)
public:
    // Not gated: the target takes the own world position.
    void Trigger(engine::Transform* target);

    static void Bind(engine::TypeBuilder<LevelLogicTriggerSetLocation>& b);
};

}  // namespace Tallmoor
