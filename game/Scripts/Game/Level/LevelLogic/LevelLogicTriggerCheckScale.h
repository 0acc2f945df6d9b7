#pragma once
// Judges an object's local scale on one axis against a range.
#include <cstdint>

#include "engine/events/InspectorEvent.h"
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerCheckScale : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerCheckScale, LevelLogicBase)
public:
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

    // Z by default: a template that checks a flat object's size sets X or Y.
    Axis axis = Axis::Z;
    engine::Vector2 range{-1, -1};
    engine::InspectorEvent<> successEvent;
    engine::InspectorEvent<> failureEvent;

    // Not gated.
    void Trigger(engine::Transform* t);

    static void Bind(engine::TypeBuilder<LevelLogicTriggerCheckScale>& b);
};

}  // namespace Tallmoor
