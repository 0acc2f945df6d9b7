#pragma once
// Sets one Euler angle of its own object at once, keeping the other two.
#include <cstdint>

#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerSetRotation : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerSetRotation, LevelLogicBase)
public:
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

    Axis axis = Axis::Z;

    // Not gated.
    void Trigger(float angle);

    static void Bind(engine::TypeBuilder<LevelLogicTriggerSetRotation>& b);
};

}  // namespace Tallmoor
