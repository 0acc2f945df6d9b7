#pragma once
// The exit confirmation ("UIForm_ExitSure", group "Popup-Fill"), opened by the back key:
// quit, or cancel (close and re-arm the back key). Every way it closes re-arms the key,
// its close button too, so the back key never stays dead.
#include <any>

#include "engine/ui/widgets/Button.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class UIFormExitSureLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormExitSureLogic, UIFormBaseLogic)
public:
    // Authored.
    engine::Ref<engine::Button> exitBtn;
    engine::Ref<engine::Button> cancelBtn;

    static void Bind(engine::TypeBuilder<UIFormExitSureLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
};

}  // namespace Tallmoor
