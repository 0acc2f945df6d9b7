#pragma once
// A wrong attempt before the pass, with the error name given to GameLevel::Error; the
// play screen counts them.
#include <string>
#include <utility>

#include "game/Scripts/Game/Level/GameLevelEvent.h"

namespace Tallmoor {

class GameLevelErrorContainsEvent : public GameLevelEvent {
public:
    GameLevelErrorContainsEvent(GameLevel* level, std::string name)
        : GameLevelEvent(level), errorName(std::move(name)) {}

    std::string errorName;
};

}  // namespace Tallmoor
