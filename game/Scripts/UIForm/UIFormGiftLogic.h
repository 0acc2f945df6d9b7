#pragma once
// The daily gift ("UIForm_Gift"): once per local calendar day the gift opens (two seconds
// after its tap) and is credited when the popup closes, by any button, with the video bonus
// when one was earned; a claim then asks for the notification permission.
#include <any>

#include "engine/animation/Animation.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"
#include "game/tools/ToggleState.h"

namespace Tallmoor {

class UIFormGiftLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormGiftLogic, UIFormBaseLogic)
public:
    static constexpr const char* POSITION = "激励 每日礼物激励";
    static constexpr const char* EFFECT_CLIP = "ui_gift_anim_receive_effect";
    static constexpr const char* OPEN_SUFFIX = "-点击打开礼物";
    static constexpr const char* REWARD_SUFFIX = "-点击激励";
    static constexpr float OPEN_SECONDS = 2;

    // Authored.
    engine::Ref<engine::Text> txt_receiveValue;
    engine::Ref<engine::Text> txt_rewardValue;
    ToggleState ts_state;
    engine::Ref<engine::Button> btn_gift;
    engine::Ref<engine::Button> btn_receive;
    engine::Ref<engine::Button> btn_reward;
    engine::Ref<engine::Button> btn_close_1;
    engine::Ref<engine::Button> btn_close_2;
    engine::Ref<engine::Animation> anim_effect;

    // Cleared only by a claim, so both outlive a close without one.
    bool isReceive = false;
    bool isReward = false;

    // The last claim lies before today's local midnight.
    static bool CanReceive();

    void OnGiftClick();
    void OnRewardClick();

    static void Bind(engine::TypeBuilder<UIFormGiftLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
};

}  // namespace Tallmoor
