#pragma once
// Plays one named gesture clip at one place, with a pause between plays.
#include <functional>
#include <string>

#include "game/Scripts/Game/Level/LevelTips/LevelTipsBase.h"

namespace Tallmoor {

class LevelTipsSimple : public LevelTipsBase {
    ENGINE_OBJECT(LevelTipsSimple, LevelTipsBase)
public:
    // The clip to play.
    std::string animName;
    // The pause after each play (no clip length added).
    float waitLoopSecond = 1;
    // The running loop.
    engine::Coroutine current;

    static void Bind(engine::TypeBuilder<LevelTipsSimple>& b);

protected:
    void TriggerFunc(const Points& points) override;
    void TriggerFunc(const Anchors& anchors) override;

private:
    engine::Routine LoopAnim(std::function<void()> place);
};

}  // namespace Tallmoor
