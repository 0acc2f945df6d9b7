/*
 * Turns pointer and selection events into three flags and works out one state from them whenever
 * it is asked for. Each event handler updates its flag and calls Evaluate, which passes the state
 * to DoStateTransition while the widget is active. Selecting takes a round trip: a press or Select
 * asks the event system, and the selection flag is set in OnSelect, not at the request.
 */
#include "engine/ui/widgets/Selectable.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerEventData.h"

namespace engine {

ENGINE_REGISTER(Selectable, "engine.Selectable")

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // A widget that can no longer be used gives up the selection.
    if (!value) {
        // The selection is cleared just when this object holds it, so disabling one widget leaves
        // another's selection alone.
        if (EventSystem* system = EventSystem::current();
            system && system->currentSelectedGameObject() == gameObject()) {
            system->SetSelectedGameObject(nullptr);
        }
    }
    Evaluate(false);
}

Graphic* Selectable::targetGraphic() const { return targetGraphic_.Get(); }

void Selectable::SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic_.Get()); }

bool Selectable::IsInteractable() const {
    // The canvas groups are asked on every call and the answer is not cached.
    return interactable_ && gameObject() && CanvasGroup::EffectiveInteractable(*gameObject());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority. After a left click that selected the widget, the
    // pointer is still over it, yet it reads Selected, not Highlighted.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    // A request made while the event system is already changing its selection is dropped.
    if (!system || system->alreadySelecting()) return;
    system->SetSelectedGameObject(gameObject());
}

// Stricter than the Pressed state, which holds until release even after the pointer has left the
// widget.
bool Selectable::IsPressed() const { return IsActive() && pointerDown_ && pointerInside_; }

bool Selectable::IsHighlighted() const { return IsActive() && pointerInside_ && !pointerDown_ && !hasSelection_; }

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable()) {
        if (EventSystem* system = eventData.eventSystem(); system && !system->alreadySelecting()) {
            system->SetSelectedGameObject(gameObject(), &eventData);
        }
    }
    pointerDown_ = true;
    Evaluate(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    Evaluate(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    Evaluate(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    Evaluate(false);
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    Evaluate(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    Evaluate(false);
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() { Evaluate(true); }

// Without this reset, a widget disabled in mid-press would still read as pressed when enabled
// again.
void Selectable::OnDisable() { pointerInside_ = pointerDown_ = hasSelection_ = false; }

void Selectable::Evaluate(bool instant) {
    // Flags may change while the widget is inactive; OnEnable then evaluates the result with
    // `instant` set.
    if (!IsActive()) return;
    DoStateTransition(currentSelectionState(), instant);
}

void Selectable::Bind(TypeBuilder<Selectable>& b) {
    b.Field("interactable", &Selectable::interactable_)
        .Field("transition", &Selectable::transition_)
        .Field("targetGraphic", &Selectable::targetGraphic_);
    b.Method("set_interactable", &Selectable::SetInteractable).Method("Select", &Selectable::Select);
}

}  // namespace engine
