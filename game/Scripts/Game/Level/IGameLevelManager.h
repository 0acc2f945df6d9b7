#pragma once
// The one manager operation the main-line level root calls: once per pass, after the
// level's pass event and the hint steps, the manager reports the pass, plays the pass
// sound, calls the screen's Pass and records progress. GameLevelManager implements it.
namespace Tallmoor {

class IGameLevelManager {
public:
    virtual ~IGameLevelManager() = default;
    virtual void Pass() = 0;
};

}  // namespace Tallmoor
