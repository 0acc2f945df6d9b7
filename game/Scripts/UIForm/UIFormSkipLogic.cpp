/*
 * Takes a bulb price for a skip and then runs the action handed over at open. OnOpen stores the
 * action and shows the price; Enter closes the form, checks the balance, deducts the price and
 * runs the action, in that order. The price is read again at the click, so the charge follows the
 * setting at that moment and not the text shown.
 */
#include "game/Scripts/UIForm/UIFormSkipLogic.h"

#include <string>
#include <utility>

#include "engine/core/TypeBuilder.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormMessageLogic.h"
#include "game/tools/Callback.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormSkipLogic, "Tallmoor.UIFormSkipLogic")

void UIFormSkipLogic::Bind(engine::TypeBuilder<UIFormSkipLogic>& b) {
    b.Field("txt_value", &UIFormSkipLogic::txt_value).Field("btn_enter", &UIFormSkipLogic::btn_enter);
}

void UIFormSkipLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    if (!btn_enter) return;
    engine::Ref<UIFormSkipLogic> self(this);
    btn_enter->onClick.AddListener([self] {
        if (self) self->Enter();
    });
}

void UIFormSkipLogic::OnOpen(const std::any& userData) {
    UIFormBaseLogic::OnOpen(userData);
    if (auto action = ActionFromAny(userData)) skipAction = std::move(*action);
    if (txt_value) txt_value->SetText(std::to_string(ProjectSetting::LIGHT_VALUE_SKIP->Value()));
}

void UIFormSkipLogic::Enter() {
    engine::Ref<UIFormSkipLogic> self(this);
    Track::Inst()->Event("all_button", {"position_click", DisplayName() + ENTER_SUFFIX});
    // Tested here and again after Close, because skipAction is a member and must not be read once
    // the form is destroyed.
    if (!self) return;
    Close();
    if (!self || !skipAction) return;
    const std::int32_t cost = ProjectSetting::LIGHT_VALUE_SKIP->Value();
    // A balance equal to the cost is enough: with 3 bulbs and a cost of 3 the skip runs and 0
    // remain.
    if (PlayerPrefs::LIGHT->Value() < cost) {
        UIFormHelper::OpenUIForm<UIFormMessageLogic>(framework::Localization::GetRawString(NO_LIGHT_KEY));
        return;
    }
    PlayerPrefs::LIGHT->Value(PlayerPrefs::LIGHT->Value() - cost);
    // Taken out before it runs, so an action that opens the popup again keeps its new one.
    const Action action = std::exchange(skipAction, nullptr);
    action();
}

}  // namespace Tallmoor
