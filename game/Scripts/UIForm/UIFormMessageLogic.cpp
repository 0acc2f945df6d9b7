#include "game/Scripts/UIForm/UIFormMessageLogic.h"

#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Settings/SettingNode/SettingValue.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormMessageLogic, "Tallmoor.UIFormMessageLogic")

void UIFormMessageLogic::Bind(engine::TypeBuilder<UIFormMessageLogic>& b) {
    b.Field("txt_message", &UIFormMessageLogic::txt_message).Field("anim_message", &UIFormMessageLogic::anim_message);
}

void UIFormMessageLogic::OnOpen(const std::any& userData) {
    engine::Ref<UIFormMessageLogic> self(this);
    UIFormBaseLogic::OnOpen(userData);
    // A listener of the open may have closed or destroyed the form.
    if (!self || !gameObject()->activeInHierarchy()) return;

    // Anything but text keeps the text shown; the toast still runs its clip and closes.
    if (const auto text = detail::TextOf(userData)) {
        if (txt_message) txt_message->SetText(*text);
    }

    float length = 0;
    if (anim_message) {
        anim_message->Stop();
        anim_message->Play();
        if (anim_message->clip) length = anim_message->clip->length();
    }
    // Drops the close of an earlier toast.
    StopAllCoroutines();
    Delay(
        [self] {
            if (self) self->Close();
        },
        length);
}

}  // namespace Tallmoor
