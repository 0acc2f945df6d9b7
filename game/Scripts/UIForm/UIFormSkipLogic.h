#pragma once
// The skip confirmation ("UIForm_Skip", group "Popup-Fill"): shows what a skip costs in
// bulbs, and its enter button takes them and runs the skip action the opening screen
// handed over. It knows nothing of levels; the action decides what a skip does.
//
//   UIFormHelper::OpenUIForm<UIFormSkipLogic>(UIFormSkipLogic::Action([] { ... }));
//
// The open argument is a parameterless action (Action, Callback<void()> or a plain
// function); any other argument keeps the action of the previous opening. Enter always
// closes the popup; with too few bulbs it shows "Message.NoLight", charges nothing and keeps
// the action. Main thread only.
#include <any>
#include <functional>

#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class UIFormSkipLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormSkipLogic, UIFormBaseLogic)
public:
    using Action = std::function<void()>;

    static constexpr const char* ENTER_SUFFIX = "-点击跳过";
    static constexpr const char* NO_LIGHT_KEY = "Message.NoLight";

    // Authored.
    engine::Ref<engine::Text> txt_value;
    engine::Ref<engine::Button> btn_enter;

    // Kept from the open step until it runs; empty: none.
    Action skipAction;

    // The enter button's work.
    void Enter();

    static void Bind(engine::TypeBuilder<UIFormSkipLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
};

}  // namespace Tallmoor
