/*
 * Shows a text and one button from the list passed on opening, and replaces all of it on each
 * open, so nothing from an earlier opening remains. The click listener is added once in OnInit and
 * reads confirmAction when pressed.
 */
#include "game/Scripts/UIForm/UIFormNotificationRequestLogic.h"

#include <cstddef>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Settings/SettingNode/SettingValue.h"
#include "game/tools/Callback.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormNotificationRequestLogic, "Tallmoor.UIFormNotificationRequestLogic")

namespace {

// ITEMS is not a position but the count of the three before it.
enum : std::size_t { DESC, LABEL, ACTION, ITEMS };

// Both a missing item and one without a text form give an empty string, with no warning.
std::string TextAt(const UIFormNotificationRequestLogic::Args& args, std::size_t index) {
    if (index >= args.size()) return {};
    return detail::TextFormOf(args[index]).value_or(std::string());
}

}  // namespace

void UIFormNotificationRequestLogic::Bind(engine::TypeBuilder<UIFormNotificationRequestLogic>& b) {
    b.Field("txt_desc", &UIFormNotificationRequestLogic::txt_desc)
        .Field("btn_confirm", &UIFormNotificationRequestLogic::btn_confirm);
}

void UIFormNotificationRequestLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    if (!btn_confirm) return;
    btn_confirm->onClick.AddListener([self = engine::Ref<UIFormNotificationRequestLogic>(this)] {
        if (self && self->confirmAction) self->confirmAction();
    });
}

void UIFormNotificationRequestLogic::OnOpen(const std::any& userData) {
    engine::Ref<UIFormNotificationRequestLogic> self(this);
    UIFormBaseLogic::OnOpen(userData);
    if (!self) return;  // a listener of the open destroyed the form
    // Static, because args below may refer to it and a reference needs an object that outlives the
    // expression.
    static const Args NO_ITEMS;
    const auto* given = std::any_cast<Args>(&userData);
    const Args& args = given ? *given : NO_ITEMS;
    if (txt_desc) txt_desc->SetText(TextAt(args, DESC));
    if (btn_confirm) {
        if (auto* label = btn_confirm->gameObject()->GetComponentInChildren<engine::Text>(true))
            label->SetText(TextAt(args, LABEL));
    }
    // The size test also guards the index: a list of two has no item at ACTION, index 2, and
    // clears the action.
    confirmAction = args.size() >= ITEMS ? ActionFromAny(args[ACTION]).value_or(Action()) : Action();
}

}  // namespace Tallmoor
