#pragma once
// Solves a level by holding the phone turned within an arc: a stay on the arc longer than
// `time` of game time raises success with every further reading on it, each reading off
// the arc raises failure and ends the stay. Readings of a phone lying flat are skipped.
#include <array>
#include <cstdint>

#include "engine/events/InspectorEvent.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicNativeListener.h"
#include "game/tools/NativeOrientationChangedEvent.h"

namespace Tallmoor {

class LevelLogicNativeRotationCheck : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicNativeRotationCheck, LevelLogicBase)
public:
    // (from, to) in degrees, the arc from `from` through increasing orientation to `to`;
    // held in [0, 360) after creation.
    std::array<std::int32_t, 2> range{0, 0};
    // Seconds of game time on the arc before success.
    float time = 0.3f;
    engine::InspectorEvent<> successEvent;
    engine::InspectorEvent<> failureEvent;

    // `angle` into [0, 360).
    static float Boundary(float angle);

    float rangeDifference() const { return rangeDifference_; }
    float recordTime() const { return recordTime_; }

    static void Bind(engine::TypeBuilder<LevelLogicNativeRotationCheck>& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void OnOrientation(Event& e);

    float rangeDifference_ = 0;
    float recordTime_ = -1;  // -1: no stay is being timed
    float currentTime_ = 0;
    NativeEventRegistration<NativeOrientationChangedEvent> registration_;
};

}  // namespace Tallmoor
