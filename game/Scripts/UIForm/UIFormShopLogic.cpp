/*
 * Wires three buttons once at init and refreshes the popup on every open. The ad button asks
 * UIFormAdsLogic for a reward, and a granted one raises the stored LIGHT count before the
 * continuation from OnOpen runs. The listeners and the reward callback hold a Ref to the form and
 * test it first, since they can be called after the form is gone.
 */
#include "game/Scripts/UIForm/UIFormShopLogic.h"

#include <string>
#include <utility>

#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormAdsLogic.h"
#include "game/sdk/facade/Ombrix.h"
#include "game/tools/Callback.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormShopLogic, "Tallmoor.UIFormShopLogic")

void UIFormShopLogic::Bind(engine::TypeBuilder<UIFormShopLogic>& b) {
    b.Field("btn_light_ads", &UIFormShopLogic::btn_light_ads)
        .Field("txt_light_ads", &UIFormShopLogic::txt_light_ads)
        .Field("btn_privacy", &UIFormShopLogic::btn_privacy)
        .Field("btn_terms", &UIFormShopLogic::btn_terms);
}

void UIFormShopLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    engine::Ref<UIFormShopLogic> self(this);
    auto wire = [self](const engine::Ref<engine::Button>& button, void (UIFormShopLogic::*step)()) {
        if (!button) return;
        button->onClick.AddListener([self, step] {
            if (UIFormShopLogic* shop = self.Get()) (shop->*step)();
        });
    };
    wire(btn_light_ads, &UIFormShopLogic::OnLightAdsClick);
    wire(btn_privacy, &UIFormShopLogic::OnPrivacyClick);
    wire(btn_terms, &UIFormShopLogic::OnTermsClick);
}

void UIFormShopLogic::OnOpen(const std::any& userData) {
    UIFormBaseLogic::OnOpen(userData);
    auto action = ActionFromAny(userData);
    // An argument that holds no action empties adsAction, so a continuation left from an earlier
    // opening cannot run after this one.
    adsAction = action ? std::move(*action) : Action();
    if (txt_light_ads) txt_light_ads->SetText(std::to_string(ProjectSetting::LIGHT_VALUE_ADS->Value()));
}

void UIFormShopLogic::OnLightAdsClick() {
    Track::Inst()->Event("all_button", {"position_click", DisplayName() + ADS_SUFFIX});
    engine::Ref<UIFormShopLogic> self(this);
    UIFormAdsLogic::RequestBulbs([self](bool ok) {
        if (!ok) return;
        // The bulbs are added before the form is tested, so an earned reward counts even if the
        // shop was destroyed meanwhile. With 5 bulbs stored and a reward of 3, the count becomes
        // 8.
        PlayerPrefs::LIGHT->Value(PlayerPrefs::LIGHT->Value() + ProjectSetting::LIGHT_VALUE_ADS->Value());
        if (!self) return;
        // The member is emptied before the call, so a second reward in the same opening adds bulbs
        // but does not run the action again.
        const Action action = std::exchange(self->adsAction, nullptr);
        if (action) action();
    });
}

void UIFormShopLogic::OnPrivacyClick() {
    Track::Inst()->Event("all_button", {"position_click", DisplayName() + PRIVACY_SUFFIX});
    ::Ombrix::Ombrix::ShowPrivatePolicy();
}

void UIFormShopLogic::OnTermsClick() {
    Track::Inst()->Event("all_button", {"position_click", DisplayName() + TERMS_SUFFIX});
    ::Ombrix::Ombrix::ShowTerms();
}

}  // namespace Tallmoor
