#pragma once
// Judges an object's Euler angle on one axis against an arc that may wrap through 0.
#include <array>
#include <cstdint>

#include "engine/events/InspectorEvent.h"
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerCheckRotation : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerCheckRotation, LevelLogicBase)
public:
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

    // The own object when left empty.
    engine::Ref<engine::Transform> target;
    Axis axis = Axis::Z;
    // (from, to) in degrees: the arc from `from` through increasing angles to `to`; held in
    // [0, 360) after creation.
    std::array<std::int32_t, 2> range{0, 0};
    engine::InspectorEvent<> successEvent;
    engine::InspectorEvent<> failureEvent;

    // Not gated.
    void Trigger();
    static float Boundary(float angle);

    float rangeDifference() const { return rangeDifference_; }

    static void Bind(engine::TypeBuilder<LevelLogicTriggerCheckRotation>& b);

protected:
    void Awake() override;

private:
    float rangeDifference_ = 0;
};

}  // namespace Tallmoor
