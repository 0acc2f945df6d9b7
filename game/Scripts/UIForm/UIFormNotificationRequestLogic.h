#pragma once
// The notification popup ("UIForm_NotificationRequest", group "Popup-Fill"): a text and one
// button whose action sends the player to the notification settings.
//
// The open argument is an Args list: text, button label, action. Texts are the items' text
// forms, a missing item shows nothing; the action is kept only when the list has all three
// items. Any other argument shows nothing and keeps no action.
#include <any>
#include <functional>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class UIFormNotificationRequestLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormNotificationRequestLogic, UIFormBaseLogic)
public:
    using Action = std::function<void()>;
    using Args = std::vector<std::any>;

    // Authored. The button shows its label in the first text component at or below it.
    engine::Ref<engine::Text> txt_desc;
    engine::Ref<engine::Button> btn_confirm;

    // Empty: none.
    Action confirmAction;

    static void Bind(engine::TypeBuilder<UIFormNotificationRequestLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
};

}  // namespace Tallmoor
