#pragma once
// Turns a drag on its object into the angle of a target turned about its position like a
// dial: the target turns by the pointer's change of angle around the target's position,
// within an arc and optionally in one sense only. Angles are the stored Euler angles of
// the target, never ones recovered from its rotation. By default the angle goes back on
// release.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/events/InspectorEvent.h"
#include "engine/ui/events/EventInterfaces.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicMouseDragRotation : public LevelLogicBase,
                                    public engine::IPointerDownHandler,
                                    public engine::IDragHandler,
                                    public engine::IPointerUpHandler {
    ENGINE_OBJECT(LevelLogicMouseDragRotation, LevelLogicBase)
public:
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };
    enum class Direction : std::int32_t { ARBITRARY = 0, CLOCKWISE = 1, COUNTERCLOCKWISE = 2 };

    engine::Ref<engine::Transform> target;  // its own object when left empty
    Axis axis = Axis::Z;
    Direction direction = Direction::ARBITRARY;
    std::array<std::int32_t, 2> range{0, 0};  // from, to: degrees, counterclockwise
    bool revertRotation = true;
    engine::InspectorEvent<> dragStartEvent;
    engine::InspectorEvent<> dragEndEvent;

    float initialRotation = 0;
    float lastRotation = 0;
    float lastMouseRotation = 0;
    engine::Vector3 downPosition;
    float rangeDifference = 0;

    // The target's angle on the axis back to the one it had at creation.
    void Revert();

    // The angle modulo 360 (sign of the dividend), in (0, 360]: 0 is 360.
    static float Boundary(float angle);
    // Degrees of the screen vector from `from` to `to`, counterclockwise from +x, in (-180, 180].
    static float PointToAngle(engine::Vector2 from, engine::Vector2 to);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    static void Bind(engine::TypeBuilder<LevelLogicMouseDragRotation>& b);

protected:
    void Awake() override;

private:
    float Angle() const;
    void SetAngle(float degrees);
    int AxisIndex() const;
};

}  // namespace Tallmoor
