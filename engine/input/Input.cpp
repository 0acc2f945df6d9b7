/*
 * Turns input injected between frames into the state the game polls during a frame. The write
 * calls append to pending sets and queues, apart from the held keys and mousePresent_, which
 * change at once; BeginFrame then moves the pending edges and text into view, lets ApplyTouches
 * and ApplyMouse take up as many queued events as one frame may show, and derives the simulated
 * mouse from the resulting touches. The state is static and unlocked, so writers and the frame
 * loop must not run at the same time.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

bool IsEnd(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

bool Input::GetKeyDown(KeyCode key) { return down_.count(key) > 0; }
bool Input::GetKey(KeyCode key) { return held_.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return up_.count(key) > 0; }

// GetKey sees the new state at once, while the edge waits for BeginFrame. A press and release in
// one gap therefore give GetKeyDown and GetKeyUp in the same frame with GetKey false, unlike a
// touch, whose two edges are spread over two frames.
void Input::PressKey(KeyCode key) {
    held_.insert(key);
    downPending_.insert(key);
}

void Input::ReleaseKey(KeyCode key) {
    held_.erase(key);
    upPending_.insert(key);
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) throw std::out_of_range("Input.GetTouch: index out of bounds");
    return touches_[static_cast<size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) {
    if (button < 0 || button > 2) return false;
    return mouse_[button].down || (button == 0 && simulateMouse_ && !mousePresent_ && simulated_.down);
}

bool Input::GetMouseButton(int button) {
    if (button < 0 || button > 2) return false;
    return mouse_[button].held || (button == 0 && simulateMouse_ && !mousePresent_ && simulated_.held);
}

bool Input::GetMouseButtonUp(int button) {
    if (button < 0 || button > 2) return false;
    return mouse_[button].up || (button == 0 && simulateMouse_ && !mousePresent_ && simulated_.up);
}

Vector3 Input::mousePosition() {
    if (!mousePresent_ && simulateMouse_) return {simulatedPosition_.x, simulatedPosition_.y, 0};
    return {mousePosition_.x, mousePosition_.y, 0};
}

void Input::SimulateTouch(int fingerId, TouchPhase phase, Vector2 position) {
    touchPending_.push_back({fingerId, phase, position});
}

void Input::MouseMove(Vector2 position) {
    mousePresent_ = true;
    mousePending_.push_back({MouseAction::Move, 0, position});
}

void Input::MouseDown(int button, Vector2 position) {
    mousePresent_ = true;
    mousePending_.push_back({MouseAction::Down, button, position});
}

void Input::MouseUp(int button, Vector2 position) {
    mousePresent_ = true;
    mousePending_.push_back({MouseAction::Up, button, position});
}

void Input::TypeText(std::string text) { typedPending_ += text; }

// A tap queued in one gap, Began then Ended, shows as Began in the first frame while its Ended
// waits in `later`; the second frame shows Ended, and the third erases the finger. The ageing runs
// before the empty check because fingers must turn Stationary without new events too.
void Input::ApplyTouches() {
    // Last frame's ended fingers leave; the others stand still until told otherwise.
    std::erase_if(touches_, [](const Touch& t) { return IsEnd(t.phase); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    if (touchPending_.empty()) return;

    // A finger whose press state changed this frame keeps its later events for the next.
    std::vector<int> edged;
    std::vector<TouchEvent> later;
    const auto find = [](int id) {
        return std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
    };
    for (const TouchEvent& e : touchPending_) {
        // Once one event of a finger waits, its following ones wait too, which keeps their order;
        // other fingers go on.
        if (std::find(edged.begin(), edged.end(), e.fingerId) != edged.end()) {
            later.push_back(e);
            continue;
        }
        auto it = find(e.fingerId);
        if (it == touches_.end()) {
            if (e.phase != TouchPhase::Began) {
                Log::Warning("Input: touch " + std::to_string(e.fingerId) + " is not down; " + PhaseName(e.phase) +
                             " ignored");
                continue;
            }
            touches_.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began});
            edged.push_back(e.fingerId);
            continue;
        }
        Touch& t = *it;
        // Deltas add up over the frame's events and must be taken before the position is
        // overwritten: x from 10 to 15 to 12 gives 5 - 3 = 2.
        t.deltaPosition += e.position - t.position;
        t.position = e.position;
        if (IsEnd(e.phase)) {
            t.phase = e.phase;
            edged.push_back(e.fingerId);
        } else if (!(t.deltaPosition == Vector2{})) {
            // A second press of a finger that is down reads as a move.
            t.phase = TouchPhase::Moved;
        }
    }
    touchPending_.swap(later);
}

void Input::ApplyMouse() {
    for (MouseButton& b : mouse_) b.down = b.up = false;
    if (mousePending_.empty()) return;
    // After a press or release the rest waits for the next frame, moves included, so each
    // frame shows one press state at one position.
    size_t i = 0;
    for (; i < mousePending_.size(); ++i) {
        const MouseEvent& e = mousePending_[i];
        if (e.action == MouseAction::Move) {
            mousePosition_ = e.position;
            continue;
        }
        if (e.button < 0 || e.button > 2) {
            Log::Warning("Input: mouse button " + std::to_string(e.button) + " does not exist; ignored");
            continue;
        }
        MouseButton& b = mouse_[e.button];
        const bool press = e.action == MouseAction::Down;
        if (b.held == press) continue;  // already in that state
        mousePosition_ = e.position;
        b.held = press;
        (press ? b.down : b.up) = true;
        // The break skips the loop's own increment, so the event just used is counted here;
        // otherwise the erase below would leave it queued for the next frame.
        ++i;
        break;
    }
    mousePending_.erase(mousePending_.begin(), mousePending_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Input::BeginFrame() {
    // Edges injected between frames are visible for exactly the frame that follows.
    down_.swap(downPending_);
    // After the swap the pending set holds last frame's edges, so it must be cleared or they would
    // show again.
    downPending_.clear();
    up_.swap(upPending_);
    upPending_.clear();
    inputString_.swap(typedPending_);
    typedPending_.clear();

    ApplyTouches();
    ApplyMouse();

    // Compared with the last frame's value, so a second finger makes no new press and the release
    // comes when the last finger ends.
    const bool wasHeld = simulated_.held;
    simulated_.held = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return !IsEnd(t.phase); });
    simulated_.down = !wasHeld && simulated_.held;
    simulated_.up = wasHeld && !simulated_.held;
    // An ended finger is still listed for this frame, so the release reads its final position;
    // with no touches the old position stays.
    if (!touches_.empty()) simulatedPosition_ = touches_.front().position;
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
    touches_.clear();
    touchPending_.clear();
    mousePending_.clear();
    for (MouseButton& b : mouse_) b = MouseButton{};
    simulated_ = MouseButton{};
    mousePosition_ = {};
    simulatedPosition_ = {};
    mousePresent_ = false;
    simulateMouse_ = true;
    inputString_.clear();
    typedPending_.clear();
}

}  // namespace engine
