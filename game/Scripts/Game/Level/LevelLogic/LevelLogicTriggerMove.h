#pragma once
// Moves its own object and its followers, by the same amounts, to where a target stands
// when triggered: in fixed steps at a constant speed, arriving exactly, then raises its
// end event. A new trigger or Stop ends a running move without the event.
#include <cstdint>
#include <vector>

#include "engine/events/InspectorEvent.h"
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerMove : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerMove, LevelLogicBase)
public:
    // World units (screen pixels) per second.
    float speed = 500;
    // Moved along in list order; the own transform is appended at creation, so it moves last.
    std::vector<engine::Ref<engine::Transform>> followList;
    engine::InspectorEvent<> moveEndEvent;

    // Gated on being live. Heads for the target's position as it is now.
    void Trigger(engine::Transform* target);
    void Stop();

    static void Bind(engine::TypeBuilder<LevelLogicTriggerMove>& b);

protected:
    void Awake() override;

private:
    engine::Routine MoveRoutine(engine::Vector3 distance, float duration, std::uint64_t id);
    void Shift(engine::Vector3 delta);
    void Arrive(engine::Vector3 rest, std::uint64_t id);

    engine::Coroutine running_;
    // Names the move the handle stands for: an end listener may start the next move
    // before the call that started this one has stored its handle.
    std::uint64_t runningId_ = 0;
    std::uint64_t nextId_ = 1;
};

}  // namespace Tallmoor
