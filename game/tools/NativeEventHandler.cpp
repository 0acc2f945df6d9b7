/*
 * Turns gyroscope readings and key names into events on the EventManager. With a gyroscope
 * present, Initialization starts a coroutine that sends the speed and then the orientation after
 * each wait; OnKeyDown sends its event directly. The same event objects are refilled for every
 * send, so a handler should copy what it wants to keep.
 */
#include "game/tools/NativeEventHandler.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/util/Mathf.h"
#include "game/tools/EventManager.h"

namespace Tallmoor {

ENGINE_REGISTER(NativeEventHandler, "Tallmoor.NativeEventHandler")

void NativeEventHandler::Bind(engine::TypeBuilder<NativeEventHandler>& b) {
    b.Field("updateInterval", &NativeEventHandler::updateInterval);
    b.Field("speedMultiplier", &NativeEventHandler::speedMultiplier);
    b.Field("flatLayThreshold", &NativeEventHandler::flatLayThreshold);
    b.Method("OnKeyDown", &NativeEventHandler::OnKeyDown);
}

void NativeEventHandler::Initialization() {
    MonoSingle::Initialization();
    if (!HasGyro()) return;
    engine::Gyroscope& gyro = engine::Input::gyro();
    gyro.SetEnabled(true);
    gyro.SetUpdateInterval(updateInterval);
    StartCoroutine(CheckGyro());
}

bool NativeEventHandler::HasGyro() const { return engine::Input::gyroscopeSupported(); }

engine::Routine NativeEventHandler::CheckGyro() {
    // One wait, made at the first step: the interval is read once.
    const auto wait = engine::WaitForSeconds(updateInterval);
    while (true) {
        co_await wait;
        sensorChangedEvent.Speed = GetSpeed();
        EventManager::Inst()->Call(sensorChangedEvent);
        orientationChangedEvent.Rotation = GetOrientation();
        EventManager::Inst()->Call(orientationChangedEvent);
    }
}

std::int32_t NativeEventHandler::GetSpeed() const {
    const engine::Vector3 a = engine::Input::gyro().userAcceleration();
    const float length = engine::Mathf::Sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    // Direction is lost: (0.3, 0.4, 0) has length 0.5, which a multiplier of 100 turns into 50.
    return engine::Mathf::RoundToInt(length * static_cast<float>(speedMultiplier));
}

std::int32_t NativeEventHandler::GetOrientation() const {
    const engine::Vector3 g = engine::Input::gyro().gravity();
    // Lying flat leaves x and y too small for a meaningful angle, reported as -1. A threshold of
    // 0.25 means z beyond 0.75 either way.
    if (engine::Mathf::Abs(g.z) > 1.0f - flatLayThreshold) return -1;
    const float degrees = engine::Mathf::Atan2(g.x, g.y) / engine::Mathf::PI * 180.0f;
    // Gravity (0, -1) gives 180 degrees and so 0; (1, 0) gives 90 and (-1, 0) gives 270. An angle
    // rounding to -180 yields 360, the same pose as 0.
    return 180 - engine::Mathf::RoundToInt(degrees);
}

void NativeEventHandler::OnKeyDown(const std::string& keyName) {
    keyDownEvent.keyName = keyName;
    EventManager::Inst()->Call(keyDownEvent);
}

}  // namespace Tallmoor
