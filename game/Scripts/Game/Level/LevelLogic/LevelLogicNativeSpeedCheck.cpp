/*
 * Judges each sensor reading by itself and keeps nothing from one reading to the next. Awake makes
 * the registration that OnEnable adds and OnDisable removes.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicNativeSpeedCheck.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicNativeSpeedCheck, "Tallmoor.LevelLogicNativeSpeedCheck")

void LevelLogicNativeSpeedCheck::Bind(engine::TypeBuilder<LevelLogicNativeSpeedCheck>& b) {
    b.Field("range", &LevelLogicNativeSpeedCheck::range)
        .Field("successEvent", &LevelLogicNativeSpeedCheck::successEvent)
        .Field("failureEvent", &LevelLogicNativeSpeedCheck::failureEvent);
}

void LevelLogicNativeSpeedCheck::Awake() { registration_.Make(this, &LevelLogicNativeSpeedCheck::OnSensor); }

void LevelLogicNativeSpeedCheck::OnEnable() { registration_.Add(); }

void LevelLogicNativeSpeedCheck::OnDisable() { registration_.Remove(); }

void LevelLogicNativeSpeedCheck::OnSensor(Event& e) {
    const std::int32_t v = static_cast<NativeSensorChangedEvent&>(e).Speed;
    const auto [min, max] = range;
    // The default range (35, -1) accepts 35 and 80 and rejects 34. An open side is tested first,
    // so -1 is not compared as a speed; with both sides at -1 every reading succeeds.
    if ((min == -1 || v >= min) && (max == -1 || v <= max))
        RaiseNextFrame(this, &LevelLogicNativeSpeedCheck::successEvent);
    else
        RaiseNextFrame(this, &LevelLogicNativeSpeedCheck::failureEvent);
}

}  // namespace Tallmoor
