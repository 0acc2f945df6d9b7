#pragma once
// The message box ("UIForm_MsgBox", group "Popup-Fill"): a description and up to two
// buttons, each with a label and an action. A button shows exactly when its action is set,
// and a press runs the action without closing the box: closing is the caller's business.
//
//   UIFormHelper::OpenUIForm<UIFormMsgBoxLogic>(UIFormMsgBoxLogic::Args{desc, sureText});
//   UIFormHelper::GetUIFormLogic<UIFormMsgBoxLogic>()->SetLeftAction(onSure)->SetDesc(text);
//
// The open argument is an Args list, by position: description, left label, left action,
// right label, right action. A label or description is its entry's text form ("5",
// "True"; empty for a none); an action is its entry when that is a parameterless action
// (Action, Callback<void()> or a plain function), else none. Positions past the end are
// empty or none, entries past the fifth are ignored. Any other argument keeps the texts and
// actions of the previous opening (the instance is reused) and only reshows the buttons.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class UIFormMsgBoxLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormMsgBoxLogic, UIFormBaseLogic)
public:
    using Action = std::function<void()>;
    using Args = std::vector<std::any>;

    // Authored. Each button shows its label in the first text component at or below it.
    engine::Ref<engine::Text> txt_desc;
    engine::Ref<engine::Button> btn_left;
    engine::Ref<engine::Button> btn_right;

    // Empty: none.
    Action leftAction;
    Action rightAction;

    // Each returns the box, for chaining.
    UIFormMsgBoxLogic* SetDesc(const std::string& text);
    UIFormMsgBoxLogic* SetLeftDesc(const std::string& text);
    UIFormMsgBoxLogic* SetRightDesc(const std::string& text);
    // Shows the button when the action is set, hides it when it is none.
    UIFormMsgBoxLogic* SetLeftAction(Action action);
    UIFormMsgBoxLogic* SetRightAction(Action action);

    static void Bind(engine::TypeBuilder<UIFormMsgBoxLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

private:
    void SetLabel(engine::Button* button, const char* which, const std::string& text);
    static void Show(engine::Button* button, const Action& action);
};

}  // namespace Tallmoor
