/*
 * Wires the four buttons in OnInit and does its work in their listeners. Only agreeing touches the
 * stored consent; declining quits and leaves it as it was.
 */
#include "game/Scripts/UIForm/UIFormPrivacyLogic.h"

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Util/NativeAPI.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormPrivacyLogic, "Tallmoor.UIFormPrivacyLogic")

void UIFormPrivacyLogic::Bind(engine::TypeBuilder<UIFormPrivacyLogic>& b) {
    b.Field("btn_enter", &UIFormPrivacyLogic::btn_enter)
        .Field("btn_cancel", &UIFormPrivacyLogic::btn_cancel)
        .Field("btn_terms", &UIFormPrivacyLogic::btn_terms)
        .Field("btn_privacy", &UIFormPrivacyLogic::btn_privacy);
}

void UIFormPrivacyLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    engine::Ref<UIFormPrivacyLogic> self(this);
    if (btn_enter) {
        btn_enter->onClick.AddListener([self] {
            if (!self) return;
            // Stored before the close, so that code run by the close already finds the consent
            // set.
            PlayerPrefs::PRIVACY->Value(true);
            self->Close();
        });
    }
    // This listener and the two below use nothing of the form, so they capture nothing and need no
    // test of self.
    if (btn_cancel) btn_cancel->onClick.AddListener([] { engine::Application::Quit(); });
    if (btn_terms) btn_terms->onClick.AddListener([] { NativeAPI::Terms(); });
    if (btn_privacy) btn_privacy->onClick.AddListener([] { NativeAPI::Privacy(); });
}

}  // namespace Tallmoor
