#pragma once
// Device input as the game polls it. The simulated phone, tests and the host write it;
// the engine keeps per-frame edges ("pressed this frame").
#include <set>
#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode { None, Escape, Return, Space, Back = Escape };

class Gyroscope {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    float updateInterval() const { return updateInterval_; }
    void SetUpdateInterval(float v) { updateInterval_ = v; }
    // In g, device axes.
    Vector3 userAcceleration() const { return userAcceleration_; }
    Vector3 gravity() const { return gravity_; }
    Vector3 rotationRate() const { return rotationRate_; }

    // Written by the device.
    void SetUserAcceleration(Vector3 v) { userAcceleration_ = v; }
    void SetGravity(Vector3 v) { gravity_ = v; }
    void SetRotationRate(Vector3 v) { rotationRate_ = v; }

private:
    bool enabled_ = false;
    float updateInterval_ = 0.0167f;
    Vector3 userAcceleration_{};
    Vector3 gravity_{0, -1, 0};
    Vector3 rotationRate_{};
};

class Input {
public:
    static bool gyroscopeSupported() { return gyroSupported_; }
    static Gyroscope& gyro() { return gyro_; }
    static Vector3 acceleration() { return acceleration_; }

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Written by the device, tests and the host.
    static void SetGyroscopeSupported(bool v) { gyroSupported_ = v; }
    static void SetAcceleration(Vector3 v) { acceleration_ = v; }
    // A press shows as "down this frame" during the next frame.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);

    // The engine calls this at the start of each frame's input phase.
    static void BeginFrame();
    static void Reset();

private:
    static inline bool gyroSupported_ = true;
    static inline Gyroscope gyro_{};
    static inline Vector3 acceleration_{0, -1, 0};
    static inline std::set<KeyCode> held_;
    static inline std::set<KeyCode> downPending_, down_;
    static inline std::set<KeyCode> upPending_, up_;
};

}  // namespace engine
