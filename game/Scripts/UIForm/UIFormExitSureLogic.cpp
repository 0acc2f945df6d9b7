/*
 * Both buttons are wired once at init, one to quit the application and the other to close the
 * form. Re-arming the back key sits in one helper, called by the cancel button and by OnClose.
 */
#include "game/Scripts/UIForm/UIFormExitSureLogic.h"

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/SingleManager/GameListenerManager.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormExitSureLogic, "Tallmoor.UIFormExitSureLogic")

namespace {

void RearmBackKey() {
    // With no listener instance to be had, nothing is re-armed.
    if (GameListenerManager* listener = GameListenerManager::SafeInst()) listener->PanelClose();
}

}  // namespace

void UIFormExitSureLogic::Bind(engine::TypeBuilder<UIFormExitSureLogic>& b) {
    b.Field("exitBtn", &UIFormExitSureLogic::exitBtn).Field("cancelBtn", &UIFormExitSureLogic::cancelBtn);
}

void UIFormExitSureLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    if (exitBtn) exitBtn->onClick.AddListener([] { engine::Application::Quit(); });
    if (cancelBtn) {
        cancelBtn->onClick.AddListener([] {
            // This close also leads to OnClose, so one cancel can call PanelClose twice; it has to
            // tolerate the repeat.
            UIFormHelper::CloseUIForm<UIFormExitSureLogic>();
            RearmBackKey();
        });
    }
}

void UIFormExitSureLogic::OnClose(bool isShutdown, const std::any& userData) {
    UIFormBaseLogic::OnClose(isShutdown, userData);
    // The base's close button (or any other closer) would otherwise leave the key unarmed.
    RearmBackKey();
}

}  // namespace Tallmoor
