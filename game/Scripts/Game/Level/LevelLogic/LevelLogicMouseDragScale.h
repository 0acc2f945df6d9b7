#pragma once
// Scales one target with a two-finger pinch on its own object: the scale grows with the
// square of the ratio between the fingers' current and starting distance, optionally
// bounded on every axis.
#include "engine/events/InspectorEvent.h"
#include "engine/scene/Transform.h"
#include "engine/ui/events/EventInterfaces.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicPinchPointers.h"

namespace Tallmoor {

class LevelLogicMouseDragScale : public LevelLogicBase,
                                 public engine::IPointerDownHandler,
                                 public engine::IDragHandler,
                                 public engine::IPointerUpHandler {
    ENGINE_OBJECT(LevelLogicMouseDragScale, LevelLogicBase)
public:
    // The own transform when left empty.
    engine::Ref<engine::Transform> target;
    // (min, max) of each scale component; -1 leaves that side unbounded.
    engine::Vector2 scaleRange{0, -1};
    // Divides the pinch's base scale and multiplies every result: the two cancel.
    float scaleSpeed = 1;
    engine::InspectorEvent<> dragStartEvent;
    engine::InspectorEvent<> dragEndEvent;

    void Revert();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    static void Bind(engine::TypeBuilder<LevelLogicMouseDragScale>& b);

protected:
    void Awake() override;

private:
    LevelLogicPinchPointers mouses_;
    engine::Vector3 initialScale_{1, 1, 1};
    // The fingers' distance at the pinch's start; 0 while no pinch runs.
    float currentLength_ = 0;
    engine::Vector3 currentScale_{1, 1, 1};
    engine::Vector3 rangeMin_{}, rangeMax_{};
};

}  // namespace Tallmoor
