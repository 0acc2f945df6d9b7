#pragma once
// The privacy consent popup ("UIForm_Privacy"): agree (store consent, close), decline
// (quit the app), and the studio's terms and privacy pages in the browser.
#include <any>

#include "engine/ui/widgets/Button.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class UIFormPrivacyLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormPrivacyLogic, UIFormBaseLogic)
public:
    // Authored.
    engine::Ref<engine::Button> btn_enter;
    engine::Ref<engine::Button> btn_cancel;
    engine::Ref<engine::Button> btn_terms;
    engine::Ref<engine::Button> btn_privacy;

    static void Bind(engine::TypeBuilder<UIFormPrivacyLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
};

}  // namespace Tallmoor
