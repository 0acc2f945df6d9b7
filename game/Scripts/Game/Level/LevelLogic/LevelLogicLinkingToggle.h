#pragma once
// An on/off toggle of a match-the-pairs puzzle; raises its link event when matched.
#include "engine/events/InspectorEvent.h"
#include "engine/ui/widgets/Toggle.h"

namespace Tallmoor {

class LevelLogicLinkingToggle : public engine::Toggle {
    ENGINE_OBJECT(LevelLogicLinkingToggle, engine::Toggle)
public:
    engine::InspectorEvent<> linkEvent;

    static void Bind(engine::TypeBuilder<LevelLogicLinkingToggle>& b);
};

}  // namespace Tallmoor
