/*
 * Asks the area checks on and below its object about one target, in turn, and sums up their
 * answers in one event of its own. The areas' listeners run inside that loop, before the group's
 * verdict, and may destroy the target, other areas or the group itself. That is why all three are
 * held as handles and looked up again at each step.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckAreaGroup.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMeasure.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckArea.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerCheckAreaGroup, "Tallmoor.LevelLogicTriggerCheckAreaGroup")

void LevelLogicTriggerCheckAreaGroup::Bind(engine::TypeBuilder<LevelLogicTriggerCheckAreaGroup>& b) {
    b.Field("successBreak", &LevelLogicTriggerCheckAreaGroup::successBreak)
        .Field("successEvent", &LevelLogicTriggerCheckAreaGroup::successEvent)
        .Field("failureEvent", &LevelLogicTriggerCheckAreaGroup::failureEvent);
    b.Method("Trigger", &LevelLogicTriggerCheckAreaGroup::Trigger);
}

void LevelLogicTriggerCheckAreaGroup::Trigger(engine::Transform* target) {
    if (!isActiveAndEnabled()) return;
    if (!target) {
        LevelLogicMeasure::WarnMissing(*this, "object to judge");
        return;
    }
    const engine::Ref<engine::Transform> judged(target);
    const engine::Ref<LevelLogicTriggerCheckAreaGroup> self(this);
    // Held as handles: an area's listeners may destroy areas still to be asked.
    std::vector<engine::Ref<LevelLogicTriggerCheckArea>> areas;
    for (auto* area : GetComponentsInChildren<LevelLogicTriggerCheckArea>(true)) areas.emplace_back(area);
    bool found = false;
    for (const auto& areaRef : areas) {
        LevelLogicTriggerCheckArea* area = areaRef.Get();
        // An area that is gone or switched off is skipped; it counts neither for nor against the
        // target.
        if (!area || !area->enabled()) continue;
        // Should a listener have destroyed the target, the area receives null and answers false.
        const bool result = area->TriggerResult(judged.Get());
        // No member may be touched once a listener has destroyed the group, successBreak and the
        // events included.
        if (!self) return;
        // With answers false, true, false, successBreak raises success after the second area and
        // leaves the third unasked. Without it the third is asked too, and found keeps the success
        // although the last answer was false.
        if (result || found) {
            if (successBreak) {
                successEvent.Invoke(judged.Get());
                return;
            }
            found = true;
        }
    }
    // With no area to ask, found stays false and the target fails.
    if (found)
        successEvent.Invoke(judged.Get());
    else
        failureEvent.Invoke(judged.Get());
}

}  // namespace Tallmoor
