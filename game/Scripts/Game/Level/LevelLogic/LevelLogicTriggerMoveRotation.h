#pragma once
// Turns a target to an angle on one Euler axis when triggered: in fixed steps at a
// constant speed, the shorter way or in a set sense, then raises its end event. A new
// trigger or Stop ends a running turn without the event.
#include <cstdint>

#include "engine/events/InspectorEvent.h"
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerMoveRotation : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerMoveRotation, LevelLogicBase)
public:
    // The own transform when left empty.
    engine::Ref<engine::Transform> target;
    Axis axis = Axis::Z;
    Direction direction = Direction::RECENTLY;
    // Degrees per second.
    float speed = 360;
    engine::InspectorEvent<> rotationEndEvent;

    // Gated on being live.
    void Trigger(float angle);
    void Stop();
    // The angle in [0, 360).
    static float Boundary(float angle);

    static void Bind(engine::TypeBuilder<LevelLogicTriggerMoveRotation>& b);

protected:
    void Awake() override;

private:
    engine::Routine TurnRoutine(float angle);
    // The target's angles with the turning one replaced.
    void Apply(engine::Transform& t, engine::Vector3 euler, float angle) const;

    engine::Coroutine running_;
    // Names the turn the handle stands for: an end listener may start the next turn before
    // the call that started this one has stored its handle.
    std::uint64_t runningId_ = 0;
    std::uint64_t nextId_ = 1;
};

}  // namespace Tallmoor
