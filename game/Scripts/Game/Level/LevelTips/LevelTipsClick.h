#pragma once
// Taps one place after another: the tap clip at each point in turn, then a pause, then
// again from the first point.
#include <functional>

#include "game/Scripts/Game/Level/LevelTips/LevelTipsBase.h"

namespace Tallmoor {

class LevelTipsClick : public LevelTipsBase {
    ENGINE_OBJECT(LevelTipsClick, LevelTipsBase)
public:
    // Clip names: CLIP_PREFIX + "0" for a single point, + "1" for two or more.
    static constexpr const char* CLIP_PREFIX = "ui_gamelevel_anim_tips_click_";

    // Added to the clip length between two points, and after the last one.
    float waitNextSecond = 0;
    float waitLoopSecond = 0;
    // The running loop.
    engine::Coroutine current;

    static void Bind(engine::TypeBuilder<LevelTipsClick>& b);

protected:
    void TriggerFunc(const Points& points) override;
    void TriggerFunc(const Anchors& anchors) override;

private:
    engine::Routine LoopAnim(int count, std::function<void(int)> place);
};

}  // namespace Tallmoor
