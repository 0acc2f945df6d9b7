/*
 * Reparents the triggered object under the chosen parent and puts it last among the children,
 * after ruling out a missing object and a cycle in the hierarchy.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerMoveTop.h"

#include "engine/core/TypeBuilder.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerMoveTop, "Tallmoor.LevelLogicTriggerMoveTop")

void LevelLogicTriggerMoveTop::Bind(engine::TypeBuilder<LevelLogicTriggerMoveTop>& b) {
    b.Field("parent", &LevelLogicTriggerMoveTop::parent);
    b.Method("Trigger", &LevelLogicTriggerMoveTop::Trigger);
}

void LevelLogicTriggerMoveTop::Awake() {
    if (!parent) parent = transform();
}

void LevelLogicTriggerMoveTop::Trigger(engine::Transform* target) {
    engine::Transform* to = parent.Get();
    if (!target || !to) {
        Logger::Warn("[LevelLogicTriggerMoveTop] '" + GetName() + "' lacks its target or parent; nothing moves.");
        return;
    }
    // The parent itself, or an object the parent lies under, cannot go inside it.
    if (to->IsChildOf(target)) {
        Logger::Warn("禁止套娃: " + target->gameObject()->name());
        return;
    }
    // The second argument keeps the world placement. Sibling order belongs to the current parent,
    // so the object is moved to the end only after it has been attached.
    target->SetParent(to, true);
    target->SetAsLastSibling();
}

}  // namespace Tallmoor
