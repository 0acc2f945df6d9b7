/*
 * Tracks the pointers over the button and turns their arrivals and departures into down and up
 * events. An exit and a deactivation both end in Release, and inside_ tells which pointers are
 * still owed one.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicHoldButton.h"

#include <algorithm>
#include <utility>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/events/PointerEventData.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicHoldButton, "Tallmoor.LevelLogicHoldButton")

void LevelLogicHoldButton::Awake() { animator = GetComponent<engine::Animator>(); }

void LevelLogicHoldButton::OnPointerEnter(engine::PointerEventData& eventData) {
    inside_.push_back(eventData.pointerId);
    pressed = true;
    if (engine::Animator* a = animator.Get()) a->SetTrigger(PRESSED);
    onDown.Invoke();
}

void LevelLogicHoldButton::OnPointerExit(engine::PointerEventData& eventData) {
    const auto it = std::find(inside_.begin(), inside_.end(), eventData.pointerId);
    // Released already, when the object went inactive under the pointer.
    if (it == inside_.end()) return;
    // Removed before onUp runs, so if a listener deactivates the object, OnDisable does not
    // release this pointer a second time.
    inside_.erase(it);
    Release();
}

void LevelLogicHoldButton::Release() {
    pressed = false;
    if (engine::Animator* a = animator.Get()) a->SetTrigger(NORMAL);
    onUp.Invoke();
}

void LevelLogicHoldButton::Update() {
    if (pressed) onPress.Invoke();
}

void LevelLogicHoldButton::OnDisable() {
    // The event system sends nothing to an inactive object: its pointers never leave.
    const std::vector<int> inside = std::exchange(inside_, {});
    // Counts the copy, so nothing an onUp listener causes in inside_ changes the number of
    // releases.
    for (size_t i = 0; i < inside.size(); ++i) Release();
}

}  // namespace Tallmoor
