#pragma once
// Brings an object to the front: makes it the last child of a parent (drawn above its
// siblings on the canvas), keeping where it stands on screen.
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerMoveTop : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerMoveTop, LevelLogicBase)
public:
    // The own transform when left empty.
    engine::Ref<engine::Transform> parent;

    // Not gated. Refuses the parent itself and anything above it, which would close a loop.
    void Trigger(engine::Transform* target);

    static void Bind(engine::TypeBuilder<LevelLogicTriggerMoveTop>& b);

protected:
    void Awake() override;
};

}  // namespace Tallmoor
