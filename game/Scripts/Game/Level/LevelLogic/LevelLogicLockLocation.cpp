/*
 * Uses one stored position in both directions: written back to the object while locked, refreshed
 * from it while not.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicLockLocation.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicLockLocation, "Tallmoor.LevelLogicLockLocation")

void LevelLogicLockLocation::Bind(engine::TypeBuilder<LevelLogicLockLocation>& b) {
    b.Field("lock", &LevelLogicLockLocation::lock);
    b.Method("set_Lock", &LevelLogicLockLocation::SetLock);
}

// The lock is on by default, so the first late update needs a real position to restore.
void LevelLogicLockLocation::Awake() { lastPosition = transform()->position(); }

void LevelLogicLockLocation::LateUpdate() {
    if (lock)
        transform()->SetPosition(lastPosition);
    else
        lastPosition = transform()->position();
}

}  // namespace Tallmoor
