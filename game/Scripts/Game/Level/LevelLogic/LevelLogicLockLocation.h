#pragma once
// Pins its object to a world position while locked: late in every frame, after every
// update, a locked object goes back to where it was held; an unlocked one is held where it
// stands, so locking again pins it there.
#include "engine/core/Math.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicLockLocation : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicLockLocation, LevelLogicBase)
public:
    bool lock = true;
    engine::Vector3 lastPosition;  // world position to hold

    bool Lock() const { return lock; }
    void SetLock(bool value) { lock = value; }

    static void Bind(engine::TypeBuilder<LevelLogicLockLocation>& b);

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Tallmoor
