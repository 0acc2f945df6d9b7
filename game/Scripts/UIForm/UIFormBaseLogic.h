#pragma once
// Base of every form logic of the game. On top of the framework's steps it keeps one
// process-wide form stack (most recent first; its front is the current form), raises
// UIFormChangeEvent on each open and refocus and UIFormCoverEvent / UIFormRevealEvent on
// cover and reveal, sends "all_page" on each open and refocus, wires the close button and
// plays the close clip.
//
// Stack rules: open and refocus move the form to the front; the first cover takes it
// out; reveal and close leave the stack alone, so the current form can be one that is
// closed. Entries are handles: a destroyed form reads as none and is never touched.
//
// Overrides of the steps run this class's step first, then their own work.
#include <any>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/widgets/Button.h"
#include "framework/ui/UIFormLogic.h"
#include "game/Scripts/Settings/ProjectSettings/UIFormInfo.h"

namespace Tallmoor {

class UIFormChangeEvent;
class UIFormCoverEvent;
class UIFormRevealEvent;

class UIFormBaseLogic : public framework::UIFormLogic {
    ENGINE_OBJECT(UIFormBaseLogic, framework::UIFormLogic)
public:
    static constexpr const char* CLOSE_SUFFIX = "-点击关闭";

    // Authored.
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::AnimationClip> closeClip;
    std::vector<engine::Ref<engine::GameObject>> onCoverHideObj;
    // Set by the cover step, cleared by the reveal step; survives a close (pooling).
    bool isCover = false;

    // The front of the form stack; nullptr when it is empty or its form is destroyed.
    static UIFormBaseLogic* currentLogic();
    // Front first.
    static const std::list<engine::Ref<UIFormBaseLogic>>& logicStack();
    // The one event object of each kind, raised again each time.
    static UIFormChangeEvent& changeEvent();
    static UIFormCoverEvent& coverEvent();
    static UIFormRevealEvent& revealEvent();

    // The display name of this form's row; empty when there is none.
    std::string DisplayName() const;

    // True from the start of the close clip until the form is closed; every open clears it.
    bool IsClosing() const { return isClosing_; }
    void SetIsClosing(bool value) { isClosing_ = value; }

    // Closes the form, after the close clip when there is one and an animation to play it.
    virtual void Close();
    // Runs `action` once after `seconds` of scaled game time, as a routine of this form:
    // a form closed (deactivated) before then drops it.
    void Delay(std::function<void()> action, float seconds);
    // Each call adds one click listener: "all_button", then Close. nullptr is ignored.
    void SetCloseBtn(engine::Button* button);
    // Opens or refocuses the form of that table name with no argument; for authored events.
    void OpenUIForm(const std::string& uiFormName);

    static void Bind(engine::TypeBuilder<UIFormBaseLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnCover() override;
    void OnReveal() override;
    // Runs the (overridden) open step with the new argument; the framework's refocus step
    // does not run.
    void OnRefocus(const std::any& userData) override;

    // The row this form's analytics name comes from: the row of its exact class.
    virtual const UIFormInfo& FormInfo() const;

private:
    bool isClosing_ = false;
};

}  // namespace Tallmoor
