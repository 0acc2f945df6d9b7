/*
 * Judges a progress value against correctRange, whether Trigger is called directly or through a
 * drag. Awake makes the second route by listening to the dragEndEvent of a
 * LevelLogicMouseDragProgress on the same object; without that component, only direct calls bring
 * values.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckProgress.h"

#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMeasure.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragProgress.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerCheckProgress, "Tallmoor.LevelLogicTriggerCheckProgress")

void LevelLogicTriggerCheckProgress::Bind(engine::TypeBuilder<LevelLogicTriggerCheckProgress>& b) {
    b.Field("correctRange", &LevelLogicTriggerCheckProgress::correctRange)
        .Field("successEvent", &LevelLogicTriggerCheckProgress::successEvent)
        .Field("failureEvent", &LevelLogicTriggerCheckProgress::failureEvent);
    b.Method("Trigger", &LevelLogicTriggerCheckProgress::Trigger);
}

void LevelLogicTriggerCheckProgress::Awake() {
    if (auto* drag = GetComponent<LevelLogicMouseDragProgress>()) {
        // The listener captures a handle, not a bare pointer, because the drag may still raise its
        // event after the check is destroyed; the value is then ignored.
        const engine::Ref<LevelLogicTriggerCheckProgress> self(this);
        drag->dragEndEvent.AddListener([self](float value) {
            if (auto* check = self.Get()) check->Trigger(value);
        });
    }
}

void LevelLogicTriggerCheckProgress::Trigger(float progress) {
    // The listener is not taken off when the check is disabled, so this test is what keeps a
    // disabled check silent at a drag end.
    if (!isActiveAndEnabled()) return;
    if (LevelLogicMeasure::InRange(progress, correctRange))
        successEvent.Invoke();
    else
        failureEvent.Invoke();
}

}  // namespace Tallmoor
