#pragma once
// Device motion and native keys as studio events: polls the gyroscope (only when the device
// has one) into shake-speed and orientation events, and raises the key names the app's
// Java side sends as the message "OnKeyDown".
#include <cstdint>
#include <string>

#include "engine/routine/Routine.h"
#include "game/tools/MonoSingle.h"
#include "game/tools/NativeKeyDownEvent.h"
#include "game/tools/NativeOrientationChangedEvent.h"
#include "game/tools/NativeSensorChangedEvent.h"

namespace Tallmoor {

class NativeEventHandler : public MonoSingle<NativeEventHandler> {
    ENGINE_OBJECT(NativeEventHandler, MonoSingle<NativeEventHandler>)
public:
    // Seconds of game time between gyroscope polls; also the gyroscope's update interval.
    float updateInterval = 0.125f;
    // From acceleration in g to the speed value.
    std::int32_t speedMultiplier = 30;
    // Lying flat: the gravity's z exceeds 1 minus this in size.
    float flatLayThreshold = 0.005f;

    bool HasGyro() const;
    // The user acceleration's length times speedMultiplier, rounded half to even.
    std::int32_t GetSpeed() const;
    // Rotation in whole degrees, 0 to 360, from the gravity; -1 while lying flat.
    std::int32_t GetOrientation() const;

    // The native side's key message.
    void OnKeyDown(const std::string& keyName);

    static void Bind(engine::TypeBuilder<NativeEventHandler>& b);

protected:
    void Initialization() override;

private:
    engine::Routine CheckGyro();

    NativeKeyDownEvent keyDownEvent;
    NativeSensorChangedEvent sensorChangedEvent;
    NativeOrientationChangedEvent orientationChangedEvent;
};

}  // namespace Tallmoor
