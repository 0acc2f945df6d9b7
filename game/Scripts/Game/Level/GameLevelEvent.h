#pragma once
// Events of the main-line level root on the studio bus. The bus dispatches by exact class,
// so a listener of one of these never hears the others.
#include "engine/core/Object.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/tools/Event.h"

namespace Tallmoor {

class GameLevelEvent : public Event {
public:
    explicit GameLevelEvent(GameLevel* level) : gameLevel(level) {}

    engine::Ref<GameLevel> gameLevel;
};

}  // namespace Tallmoor
