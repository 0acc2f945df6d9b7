/*
 * Turns the frame's touches and mouse buttons into down, up, click, drag, enter and exit events.
 * Process takes a fresh raycast for each touch and one for the mouse, then runs each record
 * through Press or Release, Move and Drag. The records in data_ outlive a release, so a later
 * press can tell whether it continues a multiple click. Handlers may destroy objects, clear the
 * table or destroy the event system itself, which is why objects are held through handles, records
 * through shared pointers, and SystemAlive is asked again after handlers have run.
 */
#include "engine/ui/events/PointerInput.h"

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"

namespace engine {

namespace {

// Presses on one handler closer together than this count as a multiple click.
constexpr float MULTI_CLICK_SECONDS = 0.3f;

bool IsEnd(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// The objects from `go` up to the root, as handles: handlers may destroy any of them.
std::vector<Ref<GameObject>> PathToRoot(GameObject* go) {
    std::vector<Ref<GameObject>> path;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) path.emplace_back(t->gameObject());
    return path;
}

// The lowest object on both paths to the root, found by testing each ancestor of `a`, nearest
// first, against the whole path of `b`. An object counts as its own ancestor, so for a parent and
// its child the result is the parent. Objects in separate trees give null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->transform(); ta; ta = ta->parent()) {
        for (Transform* tb = b->transform(); tb; tb = tb->parent()) {
            if (ta == tb) return ta->gameObject();
        }
    }
    return nullptr;
}

// Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 = 100
// and just starts the drag; a threshold of 0 starts it at once.
bool ShouldStartDrag(Vector2 pressPosition, Vector2 position, float threshold, bool useThreshold) {
    return !useThreshold || (pressPosition - position).SqrMagnitude() >= threshold * threshold;
}

}  // namespace

PointerInput::PointerInput(EventSystem& system) : system_(&system) {}

bool PointerInput::SystemAlive() const { return static_cast<bool>(system_); }

// The table keeps ownership: the pointer is good only until the record is dropped, as Clear does.
// An id that was not seen since then gives null.
const PointerEventData* PointerInput::Find(int pointerId) const {
    auto it = data_.find(pointerId);
    return it == data_.end() ? nullptr : it->second.get();
}

// `created` tells the caller that the record has no earlier position, so a delta taken from it
// would be meaningless.
std::shared_ptr<PointerEventData> PointerInput::Data(int pointerId, bool& created) {
    auto& slot = data_[pointerId];
    created = !slot;
    if (created) {
        slot = std::make_shared<PointerEventData>(system_.Get());
        slot->pointerId = pointerId;
    }
    return slot;
}

void PointerInput::Raycast(PointerEventData& data) const {
    const std::vector<RaycastResult> hits = GraphicRaycaster::RaycastAll(data.position);
    // A miss stores an empty result, so that the hit of the previous frame cannot be pressed or
    // hovered again.
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void PointerInput::Process() {
    // Read anew each frame, so a changed setting applies at once. The clamp matters because the
    // threshold is squared later: -5 would otherwise act like 5.
    if (EventSystem* system = system_.Get()) dragThreshold_ = std::max(0, system->pixelDragThreshold());
    // A copy: a handler that resets the world clears the list under us.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& touch : touches) {
        if (!SystemAlive()) return;
        ProcessTouch(touch);
    }
    if (SystemAlive() && Input::mousePresent()) ProcessMouse();
}

void PointerInput::ProcessTouch(const Touch& touch) {
    bool created = false;
    // Held for the whole touch: a handler may clear the table under us.
    const std::shared_ptr<PointerEventData> data = Data(touch.fingerId, created);
    const bool pressed = touch.phase == TouchPhase::Began;
    const bool released = IsEnd(touch.phase);
    data->Reset();
    // Must come before the new position is stored. A landing finger gets no delta: if it lifted at
    // (100, 100) and lands at (400, 300), the jump is not a movement of (300, 200).
    data->delta = created || pressed ? Vector2{} : touch.position - data->position;
    data->position = touch.position;
    data->button = PointerEventData::InputButton::Left;
    Raycast(*data);

    if (pressed) {
        // A finger that lands enters what it lands on.
        GameObject* over = data->pointerCurrentRaycast.gameObject.Get();
        if (data->pointerEnter.Get() != over) ExitAndEnter(*data, over);
        if (!SystemAlive()) return;
        Press(*data);
    }
    if (!SystemAlive()) return;
    if (released) {
        // The finger's record stays: its last press counts multiple taps.
        Release(*data, true);
        return;
    }
    // Hover is brought up to date before the drag, so drag handlers see the current pointerEnter.
    Move(*data);
    if (SystemAlive()) Drag(*data);
}

void PointerInput::ProcessMouse() {
    static constexpr int IDS[3] = {PointerEventData::MOUSE_LEFT_ID, PointerEventData::MOUSE_RIGHT_ID,
                                   PointerEventData::MOUSE_MIDDLE_ID};
    const Vector3 mouse = Input::mousePosition();
    const Vector2 position{mouse.x, mouse.y};
    bool created = false;
    const std::shared_ptr<PointerEventData> left = Data(IDS[0], created);
    left->Reset();
    left->delta = created ? Vector2{} : position - left->position;
    left->position = position;
    left->button = PointerEventData::InputButton::Left;
    // One raycast serves all three buttons; the right and middle records copy position, delta and
    // hit from the left one below.
    Raycast(*left);

    for (int b = 0; b < 3; ++b) {
        if (!SystemAlive()) return;
        std::shared_ptr<PointerEventData> data = left;
        if (b > 0) {
            data = Data(IDS[b], created);
            data->Reset();
            data->position = left->position;
            data->delta = left->delta;
            data->pointerCurrentRaycast = left->pointerCurrentRaycast;
            data->button = static_cast<PointerEventData::InputButton>(b);
        }
        // Down and up are tested one after the other, not as alternatives, so a click that fits
        // into a single frame still sends both.
        if (Input::GetMouseButtonDown(b)) Press(*data);
        if (!SystemAlive()) return;
        if (Input::GetMouseButtonUp(b)) Release(*data, false);
        if (!SystemAlive()) return;
        // Only the left button hovers; every button drags.
        if (b == 0) Move(*data);
        if (SystemAlive() && Input::GetMouseButton(b)) Drag(*data);
    }
}

void PointerInput::Press(PointerEventData& data) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // The old selection goes before the down event, so a down handler that selects something does
    // not have its choice cleared here.
    DeselectIfSelectionChanged(over, data);
    if (!SystemAlive()) return;
    // The hit may have died in a deselect handler; the handles read as none then.
    over = data.pointerCurrentRaycast.gameObject.Get();

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data, ExecuteEvents::pointerDownHandler);
    if (!SystemAlive()) return;
    over = data.pointerCurrentRaycast.gameObject.Get();
    // Without a down handler a click handler still takes the press.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    const float now = Time::unscaledTime();
    // Time runs from press to press, not from the release. Presses on one handler at 1.0, 1.2 and
    // 1.6 s count 1, 2 and 1, since the last gap is 0.4 s. Another handler, or none, starts again
    // at 1.
    if (pressed && data.lastPress.Get() == pressed) {
        data.clickCount = now - data.clickTime < MULTI_CLICK_SECONDS ? data.clickCount + 1 : 1;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;

    // Release has normally emptied pointerPress, so this clears lastPress until the next Release
    // sets it. A press cancelled by a drag never sets it, and the press after it counts as a first
    // one.
    if (data.pointerPress.Get() != pressed) data.lastPress = data.pointerPress;
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    // Looked up apart from the press handler, so the two may differ: a button can take the press
    // while an object around it takes the drag.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (data.pointerDrag) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(data.pointerDrag.Get(), data,
                                                                ExecuteEvents::initializePotentialDrag);
    }
}

// Sends up, then click, then end of drag, and settles hover last. The press fields are emptied
// only after the click, so up and click handlers can still read them.
void PointerInput::Release(PointerEventData& data, bool touch) {
    const Ref<GameObject> press = data.pointerPress;
    ExecuteEvents::Execute<IPointerUpHandler>(press.Get(), data, ExecuteEvents::pointerUpHandler);
    if (!SystemAlive()) return;
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // A click needs the release to resolve to the same handler as the press. Sliding off and back
    // on still clicks, unless a drag by another object has cleared eligibleForClick.
    if (press && press.Get() == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(press.Get(), data, ExecuteEvents::pointerClickHandler);
        if (!SystemAlive()) return;
    }
    data.eligibleForClick = false;
    if (press) data.lastPress = press;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();

    const Ref<GameObject> drag = data.pointerDrag;
    // Only a drag that passed the threshold gets an end event. `dragging` stays true while the
    // handler runs.
    if (drag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(drag.Get(), data, ExecuteEvents::endDragHandler);
        if (!SystemAlive()) return;
    }
    data.dragging = false;
    data.pointerDrag.Reset();

    if (touch) {
        // A lifted finger leaves whatever it was over.
        ExitAndEnter(data, nullptr);
    } else if (data.button == PointerEventData::InputButton::Left &&
               data.pointerEnter.Get() != data.pointerCurrentRaycast.gameObject.Get()) {
        // The press may have held hover back; catch up with what is under the mouse now.
        ExitAndEnter(data, nullptr);
        if (SystemAlive()) ExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
    }
}

// Runs even when the pointer rests, since an object can move, appear or vanish under it.
void PointerInput::Move(PointerEventData& data) { ExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get()); }

// A resting pointer sends no drag events. On the frame the threshold is passed, the begin event,
// the cancelling of a foreign press and the first drag event follow in that order.
void PointerInput::Drag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    if (!data.dragging &&
        ShouldStartDrag(data.pressPosition, data.position, static_cast<float>(dragThreshold_), data.useDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(), data, ExecuteEvents::beginDragHandler);
        if (!SystemAlive()) return;
        data.dragging = true;
    }
    if (!data.dragging) return;
    // A drag taken by another object than the press cancels the press: up, and no click.
    if (data.pointerPress && data.pointerPress != data.pointerDrag) {
        const Ref<GameObject> press = data.pointerPress;
        ExecuteEvents::Execute<IPointerUpHandler>(press.Get(), data, ExecuteEvents::pointerUpHandler);
        if (!SystemAlive()) return;
        data.eligibleForClick = false;
        // With the press emptied, Release finds nothing to send a second up or a click to.
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), data, ExecuteEvents::dragHandler);
}

// Going from Panel/Row/Icon to Panel/Row/Label, only Icon exits and only Label enters; Row and
// Panel stay in `hovered`. Going from Icon to Row exits Icon and enters nothing, as Row was
// entered already.
void PointerInput::ExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    const Ref<GameObject> target(newEnter);
    // Nothing entered before (or it died), or nothing entered now: leave everything.
    if (!target || !data.pointerEnter) {
        // Taken out of the record first, so the loop runs over a list that handlers cannot change.
        const std::vector<Ref<GameObject>> hovered = std::move(data.hovered);
        data.hovered.clear();
        for (const auto& go : hovered) {
            ExecuteEvents::Execute<IPointerExitHandler>(go.Get(), data, ExecuteEvents::pointerExitHandler);
            if (!SystemAlive()) return;
        }
        // Asked again because an exit handler may have destroyed the target.
        if (!target) {
            data.pointerEnter.Reset();
            return;
        }
    }
    if (data.pointerEnter == target) return;

    // Exit from the old object up to (not including) the first object both share; enter
    // from the new one up to the same point.
    const Ref<GameObject> common(CommonRoot(data.pointerEnter.Get(), target.Get()));
    for (const auto& go : PathToRoot(data.pointerEnter.Get())) {
        if (common && go == common) break;
        ExecuteEvents::Execute<IPointerExitHandler>(go.Get(), data, ExecuteEvents::pointerExitHandler);
        if (!SystemAlive()) return;
        std::erase(data.hovered, go);
    }
    // Set before the enter events, so their handlers read the new object. With nothing entered
    // before, there is no common object and the whole path up to the root enters.
    data.pointerEnter = target;
    for (const auto& go : PathToRoot(target.Get())) {
        if (common && go == common) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(go.Get(), data, ExecuteEvents::pointerEnterHandler);
        if (!SystemAlive()) return;
        data.hovered.push_back(go);
    }
}

void PointerInput::DeselectIfSelectionChanged(GameObject* over, BaseEventData& data) {
    EventSystem* system = system_.Get();
    if (!system) return;
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    // Only clears. Pressing inside the object that is already selected leaves it alone, so a text
    // field being edited keeps its edit.
    if (selectable != system->currentSelectedGameObject()) system->SetSelectedGameObject(nullptr, &data);
}

void PointerInput::Clear() {
    // Copies: exit handlers may reach back into the system.
    const auto all = data_;
    for (const auto& [id, data] : all) {
        // Breaks instead of returning, so the table is emptied even if a handler destroyed the
        // event system.
        if (!SystemAlive()) break;
        ExitAndEnter(*data, nullptr);
    }
    data_.clear();
}

}  // namespace engine
