/*
 * The popup pairs a readiness test with a reward request. OnOpen stores the continuation and sets
 * the button's look, OnUpdate keeps that look current, and a click goes through RequestBulbs to
 * the ad manager. The answer comes back to the callback in OnAdsClick, which pays first, then
 * closes the popup, then runs the continuation. A failed request changes nothing, so the popup
 * stays open for another try.
 */
#include "game/Scripts/UIForm/UIFormAdsLogic.h"

#include <string>
#include <utility>

#include "engine/core/TypeBuilder.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/Ad/AdManager.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormMessageLogic.h"
#include "game/tools/Callback.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormAdsLogic, "Tallmoor.UIFormAdsLogic")

void UIFormAdsLogic::Bind(engine::TypeBuilder<UIFormAdsLogic>& b) {
    b.Field("txt_value", &UIFormAdsLogic::txt_value)
        .Field("btn_ads", &UIFormAdsLogic::btn_ads)
        .Field("state_ads", &UIFormAdsLogic::state_ads)
        .Field("anim_tips", &UIFormAdsLogic::anim_tips);
}

bool UIFormAdsLogic::IsReady() {
    AdManager* ads = AdManager::Inst();
    if (ads->IsReadyRewarded({})) return true;
    // This list is RewardIgnores plus "level_ignore", so the test and the request do not pass the
    // same ignores.
    return ads->IsReadyInterstitial(
        {"level_progress", "interstitial_cooldown", AdManager::plain_ad_block, "level_ignore"});
}

const std::vector<std::string>& UIFormAdsLogic::RewardIgnores() {
    static const std::vector<std::string> ignores{"level_progress", "interstitial_cooldown", AdManager::plain_ad_block};
    return ignores;
}

// Grants nothing itself: the bulbs are added by the caller's `result` when it receives true.
void UIFormAdsLogic::RequestBulbs(const std::function<void(bool)>& result) {
    if (!IsReady()) UIFormHelper::OpenUIForm<UIFormMessageLogic>(framework::Localization::GetRawString(NOT_READY_KEY));
    AdManager::Inst()->ShowRewarded(POSITION, result, true, RewardIgnores());
}

void UIFormAdsLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    engine::Ref<UIFormAdsLogic> self(this);
    if (btn_ads)
        btn_ads->onClick.AddListener([self] {
            if (self) self->OnAdsClick();
        });
    if (txt_value) txt_value->SetText(std::to_string(ProjectSetting::LIGHT_VALUE_ADS->Value()));
}

void UIFormAdsLogic::OnOpen(const std::any& userData) {
    UIFormBaseLogic::OnOpen(userData);
    auto action = ActionFromAny(userData);
    // A refocus also arrives here through the base, so an argument without an action discards the
    // continuation kept so far.
    adsAction = action ? std::move(*action) : Action();
    RefreshState();
    if (anim_tips) anim_tips->SetActive(false);
    // The flag counts rewarded videos only; with just an interstitial ready, the button shows "On"
    // while the event says "no_ad".
    Track::Inst()->ZorvikEvent(
        "ad_btnshow", {{"flags", AdManager::Inst()->IsReadyRewarded({}) ? "has_ad" : "no_ad"}, {"ad_id", POSITION}});
}

void UIFormAdsLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UIFormBaseLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    elapseTime += realElapseSeconds;
    if (elapseTime > 1) {
        // The excess is dropped, not carried over: with frames of 0.4 s the sum reaches 1.2 on the
        // third frame, refreshes and restarts from 0.
        elapseTime = 0;
        RefreshState();
    }
}

void UIFormAdsLogic::RefreshState() {
    if (state_ads) state_ads->Toggle(IsReady() ? "On" : "Off");
}

void UIFormAdsLogic::OnAdsClick() {
    Track::Inst()->Event("all_button", {"position_click", DisplayName() + PLAY_SUFFIX});
    engine::Ref<UIFormAdsLogic> self(this);
    RequestBulbs([self](bool ok) {
        if (!ok) return;
        // Paid before the popup is looked up, so a popup destroyed during the video still leaves
        // the player the bulbs: 10 held and a value of 3 give 13.
        PlayerPrefs::LIGHT->Value(PlayerPrefs::LIGHT->Value() + ProjectSetting::LIGHT_VALUE_ADS->Value());
        UIFormAdsLogic* popup = self.Get();
        if (!popup) return;
        UIFormHelper::CloseUIForm(popup->UIForm());
        if (!self) return;
        // The action is moved out before it runs, so it cannot run twice, and a new one stored by
        // a reopening inside it is not overwritten.
        const Action action = std::exchange(self->adsAction, nullptr);
        if (action) action();
    });
}

}  // namespace Tallmoor
