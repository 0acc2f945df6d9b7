#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicBase, "Tallmoor.LevelLogicBase")

float LevelLogicBase::Scale() const {
    // The parents' product equals world over own scale, and stays defined when the own
    // x scale is 0 (an object scaled to nothing by an animation).
    const engine::Transform* t = transform();
    if (!t || !t->parent()) return 1.0f;
    return t->parent()->lossyScale().x;
}

}  // namespace Tallmoor
