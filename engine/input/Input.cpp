#include "engine/input/Input.h"


namespace engine {

bool Input::GetKeyDown(KeyCode key) { return down_.count(key) > 0; }
bool Input::GetKey(KeyCode key) { return held_.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return up_.count(key) > 0; }

void Input::PressKey(KeyCode key) {
    held_.insert(key);
    downPending_.insert(key);
}

void Input::ReleaseKey(KeyCode key) {
    held_.erase(key);
    upPending_.insert(key);
}

void Input::BeginFrame() {
    // Edges injected between frames are visible for exactly the frame that follows.
    down_.swap(downPending_);
    downPending_.clear();
    up_.swap(upPending_);
    upPending_.clear();
}

void Input::Reset() {
    gyroSupported_ = true;
    gyro_ = Gyroscope{};
    acceleration_ = {0, -1, 0};
    held_.clear();
    downPending_.clear();
    down_.clear();
    upPending_.clear();
    up_.clear();
}

}  // namespace engine
