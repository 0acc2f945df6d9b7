/*
 * Each drag event measures the pointer's angle around a centre fixed at the press and adds the
 * change since the previous event to the last accepted target angle. A step against the chosen
 * sense, or one that would leave the arc, is refused and the target stays where it was. Boundary
 * brings angles and differences into one turn, so the tests work across the zero mark. Awake
 * prepares the arc and the angle that Revert restores, so it must run before any drag.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragRotation.h"

#include <cmath>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "engine/ui/events/PointerEventData.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicMouseDragRotation, "Tallmoor.LevelLogicMouseDragRotation")

void LevelLogicMouseDragRotation::Bind(engine::TypeBuilder<LevelLogicMouseDragRotation>& b) {
    b.Field("target", &LevelLogicMouseDragRotation::target)
        .Field("axis", &LevelLogicMouseDragRotation::axis)
        .Field("direction", &LevelLogicMouseDragRotation::direction)
        .Field("range", &LevelLogicMouseDragRotation::range)
        .Field("revertRotation", &LevelLogicMouseDragRotation::revertRotation)
        .Field("dragStartEvent", &LevelLogicMouseDragRotation::dragStartEvent)
        .Field("dragEndEvent", &LevelLogicMouseDragRotation::dragEndEvent);
    b.Method("Revert", &LevelLogicMouseDragRotation::Revert);
}

float LevelLogicMouseDragRotation::Boundary(float angle) {
    float r = std::fmod(angle, 360.0f);
    // The remainder keeps the sign of its input, so -30 becomes 330, 450 becomes 90 and 0 becomes
    // 360.
    if (r <= 0) r += 360.0f;
    return r;
}

float LevelLogicMouseDragRotation::PointToAngle(engine::Vector2 from, engine::Vector2 to) {
    float a = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / 3.1415927f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

int LevelLogicMouseDragRotation::AxisIndex() const {
    const auto i = static_cast<int>(axis);
    return i >= 0 && i <= 2 ? i : 2;
}

float LevelLogicMouseDragRotation::Angle() const {
    const engine::Vector3 e = target->localEulerAngles();
    const int i = AxisIndex();
    return i == 0 ? e.x : i == 1 ? e.y : e.z;
}

void LevelLogicMouseDragRotation::SetAngle(float degrees) {
    // All three angles are read first so that the other two axes keep theirs.
    engine::Vector3 e = target->localEulerAngles();
    const int i = AxisIndex();
    (i == 0 ? e.x : i == 1 ? e.y : e.z) = degrees;
    target->SetLocalEulerAngles(e);
}

void LevelLogicMouseDragRotation::Awake() {
    if (!target) target = engine::Ref<engine::Transform>(transform());
    if (AxisIndex() != static_cast<int>(axis)) {
        Logger::Warn("[LevelLogicMouseDragRotation] '" + GetName() + "' has no axis " +
                     std::to_string(static_cast<int>(axis)) + "; it turns about Z.");
        axis = Axis::Z;
    }
    const auto d = static_cast<int>(direction);
    if (d < 0 || d > 2) {
        Logger::Warn("[LevelLogicMouseDragRotation] '" + GetName() + "' has no direction " + std::to_string(d) +
                     "; it follows either sense.");
        direction = Direction::ARBITRARY;
    }
    range[0] = static_cast<std::int32_t>(Boundary(static_cast<float>(range[0])));
    range[1] = static_cast<std::int32_t>(Boundary(static_cast<float>(range[1])));
    // The arc's length, counted upwards from its start even across zero: 350 to 10 gives -340,
    // which becomes 20. Equal ends, such as the default 0 and 0, give 360, the whole circle.
    rangeDifference = Boundary(static_cast<float>(range[1] - range[0]));
    initialRotation = Angle();
}

void LevelLogicMouseDragRotation::Revert() {
    if (target) SetAngle(initialRotation);
}

void LevelLogicMouseDragRotation::OnPointerDown(engine::PointerEventData& eventData) {
    dragStartEvent.Invoke();
    if (!target) return;
    downPosition = target->position();
    lastRotation = Boundary(Angle());
    lastMouseRotation = PointToAngle(static_cast<engine::Vector2>(downPosition), eventData.position);
}

void LevelLogicMouseDragRotation::OnDrag(engine::PointerEventData& eventData) {
    if (!target) return;
    const float a = PointToAngle(static_cast<engine::Vector2>(downPosition), eventData.position);
    const float p = lastMouseRotation;
    // Turning that is dropped below is lost: the target only follows later changes.
    lastMouseRotation = a;
    if (direction != Direction::ARBITRARY) {
        // A pointer going from 179 to -179 degrees changes by -358, which becomes a turn of 2 and
        // not almost a full circle back.
        const float t = Boundary(a - p);
        const auto d = static_cast<float>(direction);
        // CLOCKWISE drops turns between 0 and 180, COUNTERCLOCKWISE those between 180 and 360. Ten
        // degrees clockwise arrive here as 350, so CLOCKWISE lets them through; an unmoved pointer
        // gives 360 and passes in both.
        if (t > (d - 1) * 180.0f && t < d * 180.0f) return;
    }
    const float r = Boundary(a - p + lastRotation);
    // The distance from the arc's start is compared with its length. For an arc from 350 to 10, an
    // angle of 5 lies 15 along and is accepted, while 30 lies 40 along and is refused.
    if (Boundary(r - static_cast<float>(range[0])) > rangeDifference) return;
    SetAngle(r);
    lastRotation = r;
}

void LevelLogicMouseDragRotation::OnPointerUp(engine::PointerEventData&) {
    dragEndEvent.Invoke();
    if (revertRotation) Revert();
}

}  // namespace Tallmoor
