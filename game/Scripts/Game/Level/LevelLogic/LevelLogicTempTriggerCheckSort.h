#pragma once
// Judges the order of objects along a world axis: success when no coordinate is smaller
// than the one before it (equal ones pass, an empty list passes).
#include <cstdint>
#include <vector>

#include "engine/events/InspectorEvent.h"
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTempTriggerCheckSort : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTempTriggerCheckSort, LevelLogicBase)
public:
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

    Axis axis = Axis::X;
    // In their expected order: ascending coordinate.
    std::vector<engine::Ref<engine::Transform>> objects;
    engine::InspectorEvent<> successEvent;
    engine::InspectorEvent<> failureEvent;

    // Not gated.
    void Trigger();

    static void Bind(engine::TypeBuilder<LevelLogicTempTriggerCheckSort>& b);
};

}  // namespace Tallmoor
