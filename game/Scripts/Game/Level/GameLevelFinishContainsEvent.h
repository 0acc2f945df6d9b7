#pragma once
// A condition of the level was met; raised for every condition met, though nothing in the
// game listens to it.
#include <string>
#include <utility>

#include "game/Scripts/Game/Level/GameLevelEvent.h"

namespace Tallmoor {

class GameLevelFinishContainsEvent : public GameLevelEvent {
public:
    GameLevelFinishContainsEvent(GameLevel* level, std::string name)
        : GameLevelEvent(level), containsNodeName(std::move(name)) {}

    std::string containsNodeName;
};

}  // namespace Tallmoor
