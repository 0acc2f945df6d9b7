/*
 * Raises onClick for clicks of the left button, which touches also report, and only if the button
 * is active and interactable when the click arrives.
 */
#include "engine/ui/widgets/Button.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/events/PointerEventData.h"

namespace engine {

ENGINE_REGISTER(Button, "engine.Button")

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::Bind(TypeBuilder<Button>& b) { b.Field("onClick", &Button::onClick); }

}  // namespace engine
