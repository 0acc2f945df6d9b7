#pragma once
// Taps two places at once: one pointer per place, placed once at the trigger, both
// playing the two-point tap clip together, as many taps a cycle as there are pointers.
// Takes points only.
#include <vector>

#include "game/Scripts/Game/Level/LevelTips/LevelTipsBase.h"

namespace Tallmoor {

class LevelTipsDoubleClick : public LevelTipsBase {
    ENGINE_OBJECT(LevelTipsDoubleClick, LevelTipsBase)
public:
    static constexpr const char* CLIP = "ui_gamelevel_anim_tips_click_1";

    float waitNextSecond = 0;
    float waitLoopSecond = 0;
    // One animation per pointer, two or more; pointers 0 and 1 are animated.
    std::vector<engine::Ref<engine::Animation>> doubleAni;
    // The running loop.
    engine::Coroutine current;

    static void Bind(engine::TypeBuilder<LevelTipsDoubleClick>& b);

protected:
    void TriggerFunc(const Points& points) override;
    // Not supported: hint data for double taps must use points.
    void TriggerFunc(const Anchors& anchors) override;

private:
    engine::Routine LoopAnim();
    void Tap();
};

}  // namespace Tallmoor
