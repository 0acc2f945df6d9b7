#pragma once
// Turns a drag on its object into the width or height of an interface rectangle: one
// edge follows the pointer's movement along its axis, the stretch clamped to `range` (in
// screen pixels of movement), and by default the size goes back on release.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/events/InspectorEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventInterfaces.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicMouseDragRect : public LevelLogicBase,
                                public engine::IPointerDownHandler,
                                public engine::IDragHandler,
                                public engine::IPointerUpHandler {
    ENGINE_OBJECT(LevelLogicMouseDragRect, LevelLogicBase)
public:
    enum class Direction : std::int32_t { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };

    engine::Ref<engine::RectTransform> target;  // its own rectangle when left empty
    Direction direction = Direction::UP;
    std::array<std::int32_t, 2> range{0, 0};  // min, max
    bool revertRect = true;
    engine::InspectorEvent<> dragStartEvent;
    engine::InspectorEvent<> dragEndEvent;

    engine::Vector2 initialSizeDelta;
    float delta = 0;  // the stretch

    // The target's size back to the one it had when the component was enabled.
    void Revert();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    static void Bind(engine::TypeBuilder<LevelLogicMouseDragRect>& b);

protected:
    void OnEnable() override;

private:
    bool Vertical() const { return direction == Direction::UP || direction == Direction::DOWN; }
    // +1 where the size grows with the stretch, -1 where it shrinks.
    float Sense() const { return direction == Direction::UP || direction == Direction::RIGHT ? 1.0f : -1.0f; }
    bool warned_ = false;
};

}  // namespace Tallmoor
