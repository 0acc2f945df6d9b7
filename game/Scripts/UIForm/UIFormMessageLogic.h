#pragma once
// The toast ("UIForm_Message", group "Tips"): one line of ready text that shows for one
// run of its animation's default clip and then closes. Callers pass text they have looked
// up already:
//
//   UIFormHelper::OpenUIForm<UIFormMessageLogic>(text);
//
// Opening it again while it shows refocuses it: the new text replaces the old at once and
// the clip and the close timer start over, so there is never more than one toast. The
// close waits on game time, so a toast stays while game time stands still.
//
// An argument that is not text leaves the text as it was but still plays the clip and
// closes after it, so a stray argument never leaves a toast on screen for good.
#include <any>

#include "engine/animation/Animation.h"
#include "engine/ui/Text.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class UIFormMessageLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormMessageLogic, UIFormBaseLogic)
public:
    // Authored.
    engine::Ref<engine::Text> txt_message;
    // Its default clip sets the toast's lifetime; without one the toast closes on the next
    // frame.
    engine::Ref<engine::Animation> anim_message;

    static void Bind(engine::TypeBuilder<UIFormMessageLogic>& b);

protected:
    void OnOpen(const std::any& userData) override;
};

}  // namespace Tallmoor
