#pragma once
// Device input as the game polls it. The simulated phone, tests and the host write it;
// the engine keeps per-frame edges ("pressed this frame").
//
// Touches, the mouse and typed text are injected between frames and take effect at the next
// frame's input phase. One finger or mouse button changes its press state at most once a
// frame: a press and a release injected in one gap show in two frames, in order, so no tap
// is lost. On a touch screen the mouse is simulated from the touches (button 0 is held
// while any finger is down, at the first finger's position).
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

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

    // The fingers down this frame, in the order they went down; a finger that ended shows
    // once more with phase Ended or Canceled. GetTouch throws for an index out of range.
    static int touchCount() { return static_cast<int>(touches_.size()); }
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches() { return touches_; }

    // Buttons 0 (left), 1 (right) and 2 (middle); any other button reads as up.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    // True once a mouse has been injected (not merely simulated from touches); from then on
    // touches no longer press the simulated mouse, so a finger never presses at the real
    // mouse's position.
    static bool mousePresent() { return mousePresent_; }
    static bool simulateMouseWithTouches() { return simulateMouse_; }
    static void SetSimulateMouseWithTouches(bool value) { simulateMouse_ = value; }

    // The characters typed this frame ('\b' for a backspace, '\n' for return).
    static const std::string& inputString() { return inputString_; }

    // Written by the device, tests and the host.
    static void SetGyroscopeSupported(bool v) { gyroSupported_ = v; }
    static void SetAcceleration(Vector3 v) { acceleration_ = v; }
    // A press shows as "down this frame" during the next frame.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);

    static void SimulateTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void TouchDown(int fingerId, Vector2 position) { SimulateTouch(fingerId, TouchPhase::Began, position); }
    static void TouchMove(int fingerId, Vector2 position) { SimulateTouch(fingerId, TouchPhase::Moved, position); }
    static void TouchUp(int fingerId, Vector2 position) { SimulateTouch(fingerId, TouchPhase::Ended, position); }
    static void MouseMove(Vector2 position);
    static void MouseDown(int button, Vector2 position);
    static void MouseUp(int button, Vector2 position);
    static void TypeText(std::string text);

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

    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        Vector2 position;
    };
    enum class MouseAction { Move, Down, Up };
    struct MouseEvent {
        MouseAction action;
        int button;
        Vector2 position;
    };
    struct MouseButton {
        bool held, down, up;
    };
    static void ApplyTouches();
    static void ApplyMouse();

    static inline std::vector<Touch> touches_;
    static inline std::vector<TouchEvent> touchPending_;
    static inline std::vector<MouseEvent> mousePending_;
    static inline MouseButton mouse_[3]{};
    static inline MouseButton simulated_{};
    static inline Vector2 mousePosition_{};
    static inline Vector2 simulatedPosition_{};
    static inline bool mousePresent_ = false;
    static inline bool simulateMouse_ = true;
    static inline std::string inputString_, typedPending_;
};

}  // namespace engine
