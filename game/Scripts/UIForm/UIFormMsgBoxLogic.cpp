/*
 * Fills the box either from the list passed on opening or through the chained setters, which may
 * follow in any order. The two actions live in members that the click listeners look up at the
 * moment of the press, so the listeners are added once in OnInit while the actions change from one
 * opening to the next. Whichever way an action is set, Show runs afterwards and brings its button
 * in line.
 */
#include "game/Scripts/UIForm/UIFormMsgBoxLogic.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Settings/SettingNode/SettingValue.h"
#include "game/tools/Callback.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormMsgBoxLogic, "Tallmoor.UIFormMsgBoxLogic")

namespace {

// The order is the contract with callers, who fill the list by position. With two entries, DESC
// and LEFT_DESC are filled and LEFT_ACTION, index 2, is past the end, so both buttons stay hidden
// until a setter gives an action.
enum : std::size_t { DESC, LEFT_DESC, LEFT_ACTION, RIGHT_DESC, RIGHT_ACTION };

const std::any NONE;

// Returns a reference to the entry or to the shared NONE, so no entry is copied; the result is
// good only as long as the list is.
const std::any& At(const UIFormMsgBoxLogic::Args& args, std::size_t index) {
    return index < args.size() ? args[index] : NONE;
}

// The entry's text form; a none is empty, and so (with a warning) is an entry that has none.
std::string TextAt(const UIFormMsgBoxLogic::Args& args, std::size_t index) {
    const std::any& entry = At(args, index);
    // A nullptr is a deliberate none and is taken out here, before it could reach the warning
    // below.
    if (std::any_cast<std::nullptr_t>(&entry)) return {};
    if (auto text = detail::TextFormOf(entry)) return *text;
    Logger::Warn(engine::Format("[UIFormMsgBox] Entry {0} has no text form; shown empty.", index));
    return {};
}

// An entry that is no action becomes an empty function without a warning, and Show then hides its
// button.
UIFormMsgBoxLogic::Action ActionAt(const UIFormMsgBoxLogic::Args& args, std::size_t index) {
    const std::any& entry = At(args, index);
    return ActionFromAny(entry).value_or(UIFormMsgBoxLogic::Action());
}

}  // namespace

void UIFormMsgBoxLogic::Bind(engine::TypeBuilder<UIFormMsgBoxLogic>& b) {
    b.Field("txt_desc", &UIFormMsgBoxLogic::txt_desc)
        .Field("btn_left", &UIFormMsgBoxLogic::btn_left)
        .Field("btn_right", &UIFormMsgBoxLogic::btn_right);
}

void UIFormMsgBoxLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    engine::Ref<UIFormMsgBoxLogic> self(this);
    if (btn_left) {
        btn_left->onClick.AddListener([self] {
            // Calling an empty std::function throws, so the action is tested as well as the form.
            if (self && self->leftAction) self->leftAction();
        });
    }
    if (btn_right) {
        btn_right->onClick.AddListener([self] {
            if (self && self->rightAction) self->rightAction();
        });
    }
}

void UIFormMsgBoxLogic::OnOpen(const std::any& userData) {
    engine::Ref<UIFormMsgBoxLogic> self(this);
    UIFormBaseLogic::OnOpen(userData);
    if (!self) return;  // a listener of the open destroyed the form
    // The pointer form of any_cast gives null on another type instead of throwing. The match is
    // exact: only a std::vector of std::any passes.
    if (const auto* args = std::any_cast<Args>(&userData)) {
        SetDesc(TextAt(*args, DESC));
        SetLeftDesc(TextAt(*args, LEFT_DESC));
        leftAction = ActionAt(*args, LEFT_ACTION);
        SetRightDesc(TextAt(*args, RIGHT_DESC));
        rightAction = ActionAt(*args, RIGHT_ACTION);
    }
    // The actions were assigned directly above, without the setters' Show, so both buttons are
    // updated here. This also covers the actions kept from an earlier opening.
    Show(btn_left.Get(), leftAction);
    Show(btn_right.Get(), rightAction);
}

UIFormMsgBoxLogic* UIFormMsgBoxLogic::SetDesc(const std::string& text) {
    if (txt_desc) txt_desc->SetText(text);
    return this;
}

UIFormMsgBoxLogic* UIFormMsgBoxLogic::SetLeftDesc(const std::string& text) {
    SetLabel(btn_left.Get(), "btn_left", text);
    return this;
}

UIFormMsgBoxLogic* UIFormMsgBoxLogic::SetRightDesc(const std::string& text) {
    SetLabel(btn_right.Get(), "btn_right", text);
    return this;
}

UIFormMsgBoxLogic* UIFormMsgBoxLogic::SetLeftAction(Action action) {
    leftAction = std::move(action);
    // Reads the member, since the parameter has been moved from.
    Show(btn_left.Get(), leftAction);
    return this;
}

UIFormMsgBoxLogic* UIFormMsgBoxLogic::SetRightAction(Action action) {
    rightAction = std::move(action);
    Show(btn_right.Get(), rightAction);
    return this;
}

// The which name serves only the warning, to tell the two buttons apart in the log.
void UIFormMsgBoxLogic::SetLabel(engine::Button* button, const char* which, const std::string& text) {
    if (!button) return;
    // Hidden buttons too: a label is often set before the action that shows its button.
    if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true)) {
        label->SetText(text);
    } else {
        Logger::Warn(std::string("[UIFormMsgBox] ") + which + " has no text for its label.");
    }
}

void UIFormMsgBoxLogic::Show(engine::Button* button, const Action& action) {
    // An empty std::function converts to false, which hides the button; the conversion is
    // explicit, hence the cast.
    if (button) button->gameObject()->SetActive(static_cast<bool>(action));
}

}  // namespace Tallmoor
