/*
 * Passes each step of a form's life from the layer to the UIFormLogic on the same object, and logs
 * an exception from the logic instead of letting it through. The logic is looked up once, when the
 * instance is new, and kept while the instance goes in and out of the pool; OnInit and OnRecycle
 * set and clear what belongs to a single opening. A form without logic still opens and closes, by
 * its object being switched on and off.
 */
#include "framework/ui/UIForm.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/UIFormLogic.h"

namespace framework {

ENGINE_REGISTER(UIForm, "framework.UIForm")

namespace {

// Runs one of the logic's steps inside the boundary, naming the form in the log. The
// name is built only on a fault: updates run every frame.
template <class F>
void Step(const UIForm& form, const char* step, F&& fn) {
    // Catching here lets the caller's sequence go on: a logic that throws in OnClose does not keep
    // its form from being recycled.
    try {
        fn();
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what(), std::string("UIForm.") + step + " '" + form.UIFormAssetName() + "'");
    } catch (...) {
        engine::Log::Exception("unknown exception",
                               std::string("UIForm.") + step + " '" + form.UIFormAssetName() + "'");
    }
}

}  // namespace

UIFormLogic* UIForm::Logic() const { return logic_.Get(); }

void UIForm::OnInit(int serialId, const std::string& uiFormAssetName, framework::UIGroup* uiGroup,
                    bool pauseCoveredUIForm, bool isNewInstance, const std::any& userData) {
    serialId_ = serialId;
    uiFormAssetName_ = uiFormAssetName;
    uiGroup_ = uiGroup;
    depthInUIGroup_ = 0;
    pauseCoveredUIForm_ = pauseCoveredUIForm;
    // A reused instance stops here with its fields set anew and the logic it found the first time.
    if (!isNewInstance) return;
    logic_ = gameObject()->GetComponent<UIFormLogic>();
    if (UIFormLogic* logic = logic_.Get()) Step(*this, "OnInit", [&] { logic->OnInit(userData); });
}

void UIForm::OnRecycle() {
    // Runs before the fields are cleared, so the logic can still read the id and group of the
    // opening that ends.
    if (UIFormLogic* logic = logic_.Get()) Step(*this, "OnRecycle", [&] { logic->OnRecycle(); });
    serialId_ = 0;
    uiGroup_ = nullptr;
    depthInUIGroup_ = 0;
    uiGroupDepth_ = 0;
    pauseCoveredUIForm_ = true;
}

void UIForm::OnOpen(const std::any& userData) {
    if (UIFormLogic* logic = logic_.Get())
        Step(*this, "OnOpen", [&] { logic->OnOpen(userData); });
    else
        gameObject()->SetActive(true);
}

void UIForm::OnClose(bool isShutdown, const std::any& userData) {
    if (UIFormLogic* logic = logic_.Get())
        Step(*this, "OnClose", [&] { logic->OnClose(isShutdown, userData); });
    else
        gameObject()->SetActive(false);
}

void UIForm::OnPause() {
    if (UIFormLogic* logic = logic_.Get()) Step(*this, "OnPause", [&] { logic->OnPause(); });
}

void UIForm::OnResume() {
    if (UIFormLogic* logic = logic_.Get()) Step(*this, "OnResume", [&] { logic->OnResume(); });
}

void UIForm::OnCover() {
    if (UIFormLogic* logic = logic_.Get()) Step(*this, "OnCover", [&] { logic->OnCover(); });
}

void UIForm::OnReveal() {
    if (UIFormLogic* logic = logic_.Get()) Step(*this, "OnReveal", [&] { logic->OnReveal(); });
}

void UIForm::OnRefocus(const std::any& userData) {
    if (UIFormLogic* logic = logic_.Get()) Step(*this, "OnRefocus", [&] { logic->OnRefocus(userData); });
}

void UIForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (UIFormLogic* logic = logic_.Get()) {
        Step(*this, "OnUpdate", [&] { logic->OnUpdate(elapseSeconds, realElapseSeconds); });
    }
}

void UIForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    // Only a change reaches the logic. After a recycle both depths are 0, so 0 and 0 is not
    // reported, while a group depth of 1 is.
    if (uiGroupDepth == uiGroupDepth_ && depthInUIGroup == depthInUIGroup_) return;
    // Stored before the call, so the form already holds the new depths when the logic runs.
    uiGroupDepth_ = uiGroupDepth;
    depthInUIGroup_ = depthInUIGroup;
    if (UIFormLogic* logic = logic_.Get()) {
        Step(*this, "OnDepthChanged", [&] { logic->OnDepthChanged(uiGroupDepth, depthInUIGroup); });
    }
}

}  // namespace framework
