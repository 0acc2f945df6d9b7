#pragma once
// The form layer's host component on a form's root: what the layer knows of one form
// instance (serial id of the current opening, asset name, group, depth, whether it pauses
// the forms it covers) and the logic it drives. A form without a logic is shown on open
// and hidden on close, and has no other steps.
//
// The steps are the layer's to call; each runs the logic's step inside an exception
// boundary, so one form's fault does not stop its group's refresh.
#include <any>
#include <string>

#include "engine/scene/Component.h"

namespace framework {

class UIFormLogic;
class UIGroup;

class UIForm : public engine::Component {
    ENGINE_OBJECT(UIForm, engine::Component)
public:
    // 0 while the instance is closed.
    int SerialId() const { return serialId_; }
    const std::string& UIFormAssetName() const { return uiFormAssetName_; }
    // The group the form is open in; nullptr while closed.
    framework::UIGroup* UIGroup() const { return uiGroup_; }
    // 1 for the bottom form of its group, counting up to the top.
    int DepthInUIGroup() const { return depthInUIGroup_; }
    bool PauseCoveredUIForm() const { return pauseCoveredUIForm_; }
    // The logic on the form's object; nullptr for a form without one.
    UIFormLogic* Logic() const;

private:
    friend class UI;
    friend class framework::UIGroup;

    // Sets the opening's fields; the logic's init step runs for a new instance only.
    void OnInit(int serialId, const std::string& uiFormAssetName, framework::UIGroup* uiGroup, bool pauseCoveredUIForm,
                bool isNewInstance, const std::any& userData);
    void OnRecycle();
    void OnOpen(const std::any& userData);
    void OnClose(bool isShutdown, const std::any& userData);
    void OnPause();
    void OnResume();
    void OnCover();
    void OnReveal();
    void OnRefocus(const std::any& userData);
    void OnUpdate(float elapseSeconds, float realElapseSeconds);
    // Calls the logic only when one of the two depths differs from the last call.
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

    int serialId_ = 0;
    std::string uiFormAssetName_;
    framework::UIGroup* uiGroup_ = nullptr;  // groups live until the world is reset
    int depthInUIGroup_ = 0;
    int uiGroupDepth_ = 0;
    bool pauseCoveredUIForm_ = true;
    engine::Ref<UIFormLogic> logic_;
};

}  // namespace framework
