/*
 * Times how long the phone's reported orientation stays on an arc and raises events from the
 * readings. Awake prepares the arc and the registration, which OnEnable adds and OnDisable
 * removes. FixedUpdate stores the fixed clock, and OnOrientation measures a stay against that
 * stored value, with recordTime_ carrying the start of the stay between readings. No timer runs on
 * its own, so success comes only with a reading.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicNativeRotationCheck.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMeasure.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicNativeRotationCheck, "Tallmoor.LevelLogicNativeRotationCheck")

void LevelLogicNativeRotationCheck::Bind(engine::TypeBuilder<LevelLogicNativeRotationCheck>& b) {
    b.Field("range", &LevelLogicNativeRotationCheck::range)
        .Field("time", &LevelLogicNativeRotationCheck::time)
        .Field("successEvent", &LevelLogicNativeRotationCheck::successEvent)
        .Field("failureEvent", &LevelLogicNativeRotationCheck::failureEvent);
}

float LevelLogicNativeRotationCheck::Boundary(float angle) { return LevelLogicMeasure::Boundary(angle); }

void LevelLogicNativeRotationCheck::Awake() {
    // Has to run before any reading is judged: OnOrientation needs both this width and range[0] in
    // its wrapped form.
    rangeDifference_ = LevelLogicMeasure::MakeArc(range);
    recordTime_ = -1;
    registration_.Make(this, &LevelLogicNativeRotationCheck::OnOrientation);
}

void LevelLogicNativeRotationCheck::OnEnable() { registration_.Add(); }

void LevelLogicNativeRotationCheck::OnDisable() { registration_.Remove(); }

void LevelLogicNativeRotationCheck::FixedUpdate() { currentTime_ = engine::Time::fixedTime(); }

void LevelLogicNativeRotationCheck::OnOrientation(Event& e) {
    const std::int32_t x = static_cast<NativeOrientationChangedEvent&>(e).Rotation;
    // Lying flat says nothing about the turn; a running stay goes on.
    if (x == -1) return;
    if (LevelLogicMeasure::OnArc(static_cast<float>(x), static_cast<float>(range[0]), rangeDifference_)) {
        // Only the first reading on the arc sets the start. With time 0.3 and a start at 2.0, a
        // reading at 2.2 is too early and one at 2.4 succeeds. The comparison is strict, so even a
        // time of 0 needs the clock to advance past the first reading.
        if (std::fabs(recordTime_ + 1) < 0.001f) recordTime_ = currentTime_;
        if (currentTime_ - recordTime_ > time) RaiseNextFrame(this, &LevelLogicNativeRotationCheck::successEvent);
    } else {
        RaiseNextFrame(this, &LevelLogicNativeRotationCheck::failureEvent);
        recordTime_ = -1;
    }
}

}  // namespace Tallmoor
