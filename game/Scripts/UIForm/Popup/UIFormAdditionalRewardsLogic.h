#pragma once
// The extra-reward popup ("UIForm_AdditionalRewards", group "Top"): between levels, every
// ADDITIONAL_REWARDS_INTERVAL-th call of ShowForm (while no mode prompt is open) opens it
// with the step that continues play. A video on any of its ad buttons grants a drawn number
// of bulbs and closes it; the close button or the reward runs the continuation once.
#include <any>
#include <functional>
#include <vector>

#include "engine/ui/widgets/Button.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class UIFormAdditionalRewardsLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormAdditionalRewardsLogic, UIFormBaseLogic)
public:
    static constexpr const char* FORM = "UIForm_AdditionalRewards";
    static constexpr const char* POSITION = "激励 额外奖励弹窗";
    static constexpr const char* RECEIVE_SUFFIX = "-点击领取";

    // Authored.
    std::vector<engine::Ref<engine::Button>> btn_ads;

    // True when the popup opened (the continuation then waits for it); false: the caller
    // continues itself.
    static bool ShowForm(std::function<void()> callback);
    // Runs the kept continuation once; nothing when there is none.
    static void Continue();
    // Calls of ShowForm since the popup last opened.
    static int Count();

    // One reward's bulbs, drawn from LIGHT_ADDITIONAL_REWARDS, whose last listed value is
    // never drawn. Parts that are not integers are skipped with a warning; with none left,
    // LIGHT_VALUE_ADS, so a watched video always pays.
    static int GetRewardsLight();

    void OnAdsClick();

    static void Bind(engine::TypeBuilder<UIFormAdditionalRewardsLogic>& b);

protected:
    void OnInit(const std::any& userData) override;

private:
    void SetAdsOn(bool on);
};

}  // namespace Tallmoor
