#pragma once
// Glides along a path: presses at the first point, moves segment by segment at a fixed
// speed on the engine's fixed steps with a direction arrow that fades in and out, then
// releases at the last point.
#include <functional>
#include <vector>

#include "engine/ui/Image.h"
#include "game/Scripts/Game/Level/LevelTips/LevelTipsBase.h"

namespace Tallmoor {

class LevelTipsDrag : public LevelTipsBase {
    ENGINE_OBJECT(LevelTipsDrag, LevelTipsBase)
public:
    static constexpr const char* PRESS_CLIP = "ui_gamelevel_anim_tips_drag_0";
    static constexpr const char* RELEASE_CLIP = "ui_gamelevel_anim_tips_drag_1";

    // Position units per second.
    float speed = 300;
    // The direction arrow, drawn pointing up.
    engine::Ref<engine::Image> arrow;
    // Seconds per path segment, computed at each trigger.
    std::vector<float> pathTime;
    // The running loop.
    engine::Coroutine current;

    static void Bind(engine::TypeBuilder<LevelTipsDrag>& b);

protected:
    void TriggerFunc(const Points& points) override;
    void TriggerFunc(const Anchors& anchors) override;

private:
    using Reader = std::function<engine::Vector2(int)>;
    using Place = std::function<void(engine::Vector2)>;
    void ComputePathTime(int count, const Reader& point);
    engine::Routine LoopAnim(int count, Reader point, Place place);
    void SetArrowAlpha(engine::Color colour, float alpha);
};

}  // namespace Tallmoor
