#pragma once
// Judges the size of an interface rectangle (its size delta) per axis against bounds.
#include <array>
#include <cstdint>

#include "engine/events/InspectorEvent.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerCheckRect : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerCheckRect, LevelLogicBase)
public:
    // (width, height); -1 leaves that bound open.
    std::array<std::int32_t, 2> min{-1, -1};
    std::array<std::int32_t, 2> max{-1, -1};
    engine::InspectorEvent<> successEvent;
    engine::InspectorEvent<> failureEvent;

    // Gated.
    void Trigger(engine::RectTransform* rect);

    static void Bind(engine::TypeBuilder<LevelLogicTriggerCheckRect>& b);
};

}  // namespace Tallmoor
