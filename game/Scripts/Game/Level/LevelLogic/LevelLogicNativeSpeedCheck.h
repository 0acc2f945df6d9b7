#pragma once
// Solves a level by shaking the phone: every speed reading is judged against the range and
// answered with success or failure in the next frame.
#include <array>
#include <cstdint>

#include "engine/events/InspectorEvent.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicNativeListener.h"
#include "game/tools/NativeSensorChangedEvent.h"

namespace Tallmoor {

class LevelLogicNativeSpeedCheck : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicNativeSpeedCheck, LevelLogicBase)
public:
    // (min, max), both inclusive; -1 leaves that side open.
    std::array<std::int32_t, 2> range{35, -1};
    engine::InspectorEvent<> successEvent;
    engine::InspectorEvent<> failureEvent;

    static void Bind(engine::TypeBuilder<LevelLogicNativeSpeedCheck>& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSensor(Event& e);

    NativeEventRegistration<NativeSensorChangedEvent> registration_;
};

}  // namespace Tallmoor
