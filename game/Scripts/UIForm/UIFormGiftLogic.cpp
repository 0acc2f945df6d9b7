/*
 * Runs the gift popup on two flags and one stored time. A tap on the gift sets isReceive after a
 * delay, a finished video sets isReward and closes the form, and OnClose alone turns the flags
 * into bulbs. Whether a gift is due is worked out anew from GIFT_TIME each time: on opening for
 * the look, on a tap before the gift opens, and on closing before anything is paid.
 */
#include "game/Scripts/UIForm/UIFormGiftLogic.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/util/DateTime.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/Ad/AdManager.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Notification/NotificationManager.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormAdsLogic.h"
#include "game/Scripts/UIForm/UIFormMessageLogic.h"
#include "game/tools/TimeUtil.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormGiftLogic, "Tallmoor.UIFormGiftLogic")

void UIFormGiftLogic::Bind(engine::TypeBuilder<UIFormGiftLogic>& b) {
    b.Field("txt_receiveValue", &UIFormGiftLogic::txt_receiveValue)
        .Field("txt_rewardValue", &UIFormGiftLogic::txt_rewardValue)
        .Field("ts_state", &UIFormGiftLogic::ts_state)
        .Field("btn_gift", &UIFormGiftLogic::btn_gift)
        .Field("btn_receive", &UIFormGiftLogic::btn_receive)
        .Field("btn_reward", &UIFormGiftLogic::btn_reward)
        .Field("btn_close_1", &UIFormGiftLogic::btn_close_1)
        .Field("btn_close_2", &UIFormGiftLogic::btn_close_2)
        .Field("anim_effect", &UIFormGiftLogic::anim_effect);
}

bool UIFormGiftLogic::CanReceive() {
    // A claim stored at 23:50 yesterday lies before today's midnight, so the gift is due again ten
    // minutes later. A claim at midnight exactly is not less and waits for the next day.
    return PlayerPrefs::GIFT_TIME->Value() < TimeUtil::ToUnixTime(engine::DateTime::Today());
}

void UIFormGiftLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    engine::Ref<UIFormGiftLogic> self(this);
    if (btn_gift)
        btn_gift->onClick.AddListener([self] {
            if (self) self->OnGiftClick();
        });
    if (btn_reward)
        btn_reward->onClick.AddListener([self] {
            if (self) self->OnRewardClick();
        });
    // The receive button has no claim code of its own: it closes the form like the two close
    // buttons, and OnClose pays.
    SetCloseBtn(btn_receive.Get());
    SetCloseBtn(btn_close_1.Get());
    SetCloseBtn(btn_close_2.Get());
}

void UIFormGiftLogic::OnOpen(const std::any& userData) {
    UIFormBaseLogic::OnOpen(userData);
    const int gift = ProjectSetting::LIGHT_VALUE_GIFT->Value();
    if (txt_receiveValue) txt_receiveValue->SetText(std::to_string(gift));
    // Shows the whole sum, not the bonus alone, and must match what OnClose pays with isReward
    // set: a gift of 10 with a reward of 20 reads 30.
    if (txt_rewardValue)
        txt_rewardValue->SetText(std::to_string(gift + ProjectSetting::LIGHT_VALUE_GIFT_REWARD->Value()));
    if (CanReceive()) {
        ts_state.Toggle("Receive");
        if (btn_gift) btn_gift->SetInteractable(true);
    } else {
        ts_state.Toggle("Cooling");
    }
}

void UIFormGiftLogic::OnGiftClick() {
    Track::Inst()->Event("all_button", {"position_click", DisplayName() + OPEN_SUFFIX});
    // The tap is tracked before this test, so taps on a gift that is not due are counted too.
    if (!CanReceive()) return;
    if (anim_effect) anim_effect->CrossFade(EFFECT_CLIP);
    engine::Ref<UIFormGiftLogic> self(this);
    // Until the delay ends isReceive is not set by this tap, so closing earlier pays nothing for
    // it and leaves GIFT_TIME alone: the gift stays due.
    Delay(
        [self] {
            if (!self) return;
            self->isReceive = true;
            Track::Inst()->ZorvikEvent(
                "ad_btnshow",
                {{"flags", AdManager::Inst()->IsReadyRewarded({}) ? "has_ad" : "no_ad"}, {"ad_id", POSITION}});
        },
        OPEN_SECONDS);
}

void UIFormGiftLogic::OnRewardClick() {
    Track::Inst()->Event("all_button", {"position_click", DisplayName() + REWARD_SUFFIX});
    if (!UIFormAdsLogic::IsReady()) {
        UIFormHelper::OpenUIForm<UIFormMessageLogic>(
            framework::Localization::GetRawString(UIFormAdsLogic::NOT_READY_KEY));
    }
    engine::Ref<UIFormGiftLogic> self(this);
    AdManager::Inst()->ShowRewarded(POSITION,
                                    [self](bool ok) {
                                        // A video that fails leaves the popup open and the bonus
                                        // unset, so the plain gift can still be taken.
                                        if (!ok || !self) return;
                                        // Must come before Close, because OnClose reads the flag
                                        // to size the payment.
                                        self->isReward = true;
                                        self->Close();
                                    },
                                    true, {});
}

void UIFormGiftLogic::OnClose(bool isShutdown, const std::any& userData) {
    UIFormBaseLogic::OnClose(isShutdown, userData);
    // Without isReceive nothing is paid, even when a video was watched; isReward then stays set
    // for a later claim.
    if (!isReceive || !CanReceive()) return;
    // From here CanReceive is false until the next midnight, so the test above has to come before
    // this write.
    PlayerPrefs::GIFT_TIME->Value(TimeUtil::ToUnixTime(engine::DateTime::Now()));
    int bulbs = ProjectSetting::LIGHT_VALUE_GIFT->Value();
    if (isReward) bulbs += ProjectSetting::LIGHT_VALUE_GIFT_REWARD->Value();
    PlayerPrefs::LIGHT->Value(PlayerPrefs::LIGHT->Value() + bulbs);
    // Both flags are reset so that the next day's claim on the same instance starts without this
    // one's gift or bonus.
    isReceive = false;
    isReward = false;
    NotificationManager::Inst()->ShowRequestNotificationPermission();
    Track::Inst()->ZorvikEvent("button_click", {{"button_id", "领取每日礼物"}});
}

}  // namespace Tallmoor
