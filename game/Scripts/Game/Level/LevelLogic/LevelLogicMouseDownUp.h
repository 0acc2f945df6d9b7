#pragma once
// Relays a press and a release on its object as two events: from the event system's
// pointer down and up, and from the press notices of a 2D collider on the object (touches
// raise those too). An object that gets both kinds raises each event twice.
#include "engine/events/InspectorEvent.h"
#include "engine/physics/Contact2DHandlers.h"
#include "engine/ui/events/EventInterfaces.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicMouseDownUp : public LevelLogicBase,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IMouseHandler {
    ENGINE_OBJECT(LevelLogicMouseDownUp, LevelLogicBase)
public:
    engine::InspectorEvent<> downEvent;
    engine::InspectorEvent<> upEvent;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnMouseDown() override;
    void OnMouseUp() override;

    static void Bind(engine::TypeBuilder<LevelLogicMouseDownUp>& b);
};

}  // namespace Tallmoor
