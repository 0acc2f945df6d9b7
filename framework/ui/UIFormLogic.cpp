/*
 * Gives a form its default open and close behaviour: opening makes it available and visible,
 * closing reverses both, and the pause, cover, refocus, update and depth steps are empty until a
 * derived logic overrides them. Visibility changes pass through SetVisible, which drops repeats
 * and refuses while closed, then hands over to the virtual InternalSetVisible.
 */
#include "framework/ui/UIFormLogic.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/UIForm.h"

namespace framework {

ENGINE_REGISTER(UIFormLogic, "framework.UIFormLogic")

framework::UIForm* UIFormLogic::UIForm() const { return GetComponent<framework::UIForm>(); }

std::string UIFormLogic::Name() const { return gameObject() ? gameObject()->name() : std::string(); }

void UIFormLogic::SetName(std::string name) {
    if (gameObject()) gameObject()->SetName(std::move(name));
}

void UIFormLogic::SetVisible(bool visible) {
    if (!available_) {
        engine::Log::Warning("UI form '" + Name() + "' is not available.");
        return;
    }
    if (visible_ == visible) return;
    visible_ = visible;
    InternalSetVisible(visible);
}

void UIFormLogic::OnInit(const std::any&) { cachedTransform_ = transform(); }

void UIFormLogic::OnRecycle() {}

void UIFormLogic::OnOpen(const std::any&) {
    // Set first, since SetVisible refuses while available_ is false.
    available_ = true;
    SetVisible(true);
}

void UIFormLogic::OnClose(bool, const std::any&) {
    // Hidden while available_ is still true; in the reverse order SetVisible would warn and leave
    // the object active.
    SetVisible(false);
    available_ = false;
}

void UIFormLogic::OnPause() {}
void UIFormLogic::OnResume() {}
void UIFormLogic::OnCover() {}
void UIFormLogic::OnReveal() {}
void UIFormLogic::OnRefocus(const std::any&) {}
void UIFormLogic::OnUpdate(float, float) {}
void UIFormLogic::OnDepthChanged(int, int) {}

void UIFormLogic::InternalSetVisible(bool visible) {
    if (gameObject()) gameObject()->SetActive(visible);
}

}  // namespace framework
