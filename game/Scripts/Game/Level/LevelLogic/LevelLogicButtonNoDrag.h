#pragma once
// A click that was not a drag: a press that turned into a drag raises nothing.
#include "engine/events/InspectorEvent.h"
#include "engine/ui/events/EventInterfaces.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicButtonNoDrag : public LevelLogicBase, public engine::IPointerClickHandler {
    ENGINE_OBJECT(LevelLogicButtonNoDrag, LevelLogicBase)
public:
    engine::InspectorEvent<> onClick;

    void OnPointerClick(engine::PointerEventData& eventData) override;

    static void Bind(engine::TypeBuilder<LevelLogicButtonNoDrag>& b);
};

}  // namespace Tallmoor
