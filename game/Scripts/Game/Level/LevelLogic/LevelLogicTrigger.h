#pragma once
// A gate: relays a call to its listeners only while it is live. The play screens also
// hang their own listeners on the gate below a button.
#include "engine/events/InspectorEvent.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTrigger : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTrigger, LevelLogicBase)
public:
    engine::InspectorEvent<> invokeEvent;

    // Raises invokeEvent when enabled and active in the hierarchy; otherwise nothing.
    void Trigger();

    static void Bind(engine::TypeBuilder<LevelLogicTrigger>& b);
};

}  // namespace Tallmoor
