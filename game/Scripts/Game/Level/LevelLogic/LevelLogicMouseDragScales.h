#pragma once
// Scales several targets by one shared factor, each relative to its scale at creation:
// with a two-finger pinch on its own object (the factor grows with the square of the
// fingers' distance ratio) or from inspector events, always within a range.
#include <vector>

#include "engine/events/InspectorEvent.h"
#include "engine/scene/Transform.h"
#include "engine/ui/events/EventInterfaces.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicPinchPointers.h"

namespace Tallmoor {

class LevelLogicMouseDragScales : public LevelLogicBase,
                                  public engine::IPointerDownHandler,
                                  public engine::IDragHandler,
                                  public engine::IPointerUpHandler {
    ENGINE_OBJECT(LevelLogicMouseDragScales, LevelLogicBase)
public:
    // The own transform when left empty.
    std::vector<engine::Ref<engine::Transform>> targets;
    // (min, max) of the factor: a plain clamp.
    engine::Vector2 scaleRange{0, 1};
    float defaultScale = 1;
    // Divides the pinch's base factor and multiplies every result: the two cancel.
    float scaleSpeed = 1;
    engine::InspectorEvent<> dragStartEvent;
    engine::InspectorEvent<> dragEndEvent;

    // The factor clamped to the range, applied at once.
    void SetScale(float value);
    void Revert();
    // Every target at its initial scale times the factor.
    void Refresh();
    float currentScale() const { return currentScale_; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    static void Bind(engine::TypeBuilder<LevelLogicMouseDragScales>& b);

protected:
    void Awake() override;

private:
    float Clamp(float value) const;

    LevelLogicPinchPointers mouses_;
    std::vector<engine::Vector3> initialScales_;
    float currentScale_ = 1;
    float dragScale_ = 1;
    // The fingers' distance at the pinch's start; 0 while no pinch runs.
    float dragLength_ = 0;
};

}  // namespace Tallmoor
