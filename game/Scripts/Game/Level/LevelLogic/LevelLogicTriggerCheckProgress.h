#pragma once
// Judges a progress value; judges every drag end of the drag-to-progress on its own object.
#include "engine/events/InspectorEvent.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerCheckProgress : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerCheckProgress, LevelLogicBase)
public:
    engine::Vector2 correctRange{-1, -1};
    engine::InspectorEvent<> successEvent;
    engine::InspectorEvent<> failureEvent;

    // Gated.
    void Trigger(float progress);

    static void Bind(engine::TypeBuilder<LevelLogicTriggerCheckProgress>& b);

protected:
    void Awake() override;
};

}  // namespace Tallmoor
