/*
 * Casts a 2D ray on each Trigger and compares the object it hits with the wanted one. Awake stores
 * the direction once, while the origin is read anew at each call. Moving the check therefore
 * shifts the ray without turning it, and moving the marker later has no effect.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckRaycast2D.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMeasure.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicTriggerCheckRaycast2D, "Tallmoor.LevelLogicTriggerCheckRaycast2D")

void LevelLogicTriggerCheckRaycast2D::Bind(engine::TypeBuilder<LevelLogicTriggerCheckRaycast2D>& b) {
    b.Field("targetObject", &LevelLogicTriggerCheckRaycast2D::targetObject)
        .Field("direction", &LevelLogicTriggerCheckRaycast2D::direction)
        .Field("successEvent", &LevelLogicTriggerCheckRaycast2D::successEvent)
        .Field("failureEvent", &LevelLogicTriggerCheckRaycast2D::failureEvent);
    b.Method("Trigger", &LevelLogicTriggerCheckRaycast2D::Trigger);
}

void LevelLogicTriggerCheckRaycast2D::Awake() {
    const engine::Transform* marker = direction.Get();
    hasDirection_ = marker != nullptr;
    if (!hasDirection_) {
        LevelLogicMeasure::WarnMissing(*this, "direction marker");
        return;
    }
    // With the check at (1, 1) and the marker at (4, 5), x and y become (3, 4), not normalized
    // here. The z part is left out at the cast.
    dir_ = marker->position() - transform()->position();
}

void LevelLogicTriggerCheckRaycast2D::Trigger() {
    // Without a marker there is no ray to judge, so neither event is raised.
    if (!hasDirection_) return;
    const engine::Vector3 from = transform()->position();
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast({from.x, from.y}, {dir_.x, dir_.y});
    const engine::GameObject* wanted = targetObject.Get();
    // A miss, another object in front and an empty targetObject all count as failure. The hit is
    // tested first because its collider is read last.
    if (hit && wanted && hit.collider->gameObject() == wanted)
        successEvent.Invoke();
    else
        failureEvent.Invoke();
}

}  // namespace Tallmoor
