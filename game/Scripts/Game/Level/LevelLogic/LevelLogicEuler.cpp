/*
 * Reads and writes a transform's Euler angles, choosing on each call between the world ones and
 * the stored local ones. One parent anywhere above with non-zero local angles is enough to select
 * the world ones.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicEuler.h"

#include "engine/scene/Transform.h"

namespace Tallmoor {

bool LevelLogicEuler::ParentsTurn(const engine::Transform& t) {
    for (const engine::Transform* p = t.parent(); p; p = p->parent()) {
        if (p->localEulerAngles() != engine::Vector3{}) return true;
    }
    return false;
}

engine::Vector3 LevelLogicEuler::Get(const engine::Transform& t) {
    return ParentsTurn(t) ? t.eulerAngles() : t.localEulerAngles();
}

void LevelLogicEuler::Set(engine::Transform& t, engine::Vector3 euler) {
    if (ParentsTurn(t))
        t.SetEulerAngles(euler);
    else
        t.SetLocalEulerAngles(euler);
}

}  // namespace Tallmoor
