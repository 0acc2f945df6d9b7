#pragma once
// Turns a drag on its object into a number clamped to a range, like a slider without a
// track: each screen pixel of movement along `direction` adds `speed`. Start and end
// events carry the value at the press and the release; every drag event and every
// SetValue raises valueChangeEvent with the value, changed or not.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/events/InspectorEvent.h"
#include "engine/ui/events/EventInterfaces.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicMouseDragProgress : public LevelLogicBase,
                                    public engine::IPointerDownHandler,
                                    public engine::IDragHandler,
                                    public engine::IPointerUpHandler {
    ENGINE_OBJECT(LevelLogicMouseDragProgress, LevelLogicBase)
public:
    enum class Direction : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
    // The unit vector of each direction, in its order.
    static constexpr std::array<engine::Vector2, 4> directions{engine::Vector2{0, 1}, engine::Vector2{0, -1},
                                                               engine::Vector2{-1, 0}, engine::Vector2{1, 0}};

    Direction direction = Direction::Up;
    float value = 0;
    float speed = 1;
    engine::Vector2 range{0, 1};  // min, max
    engine::InspectorEvent<float> dragStartEvent;
    engine::InspectorEvent<float> valueChangeEvent;
    engine::InspectorEvent<float> dragEndEvent;

    // Clamps and stores the value, then raises valueChangeEvent with it.
    void SetValue(float v);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    static void Bind(engine::TypeBuilder<LevelLogicMouseDragProgress>& b);

protected:
    void Awake() override;
};

}  // namespace Tallmoor
