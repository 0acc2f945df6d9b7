/*
 * Keeps the queue of enabled event systems and each one's selection, and hands input passes to
 * PointerInput. Enabling appends a system, disabling removes it, and the front entry is current.
 * Handlers may destroy the system that called them, so the code around such calls holds a Ref or a
 * shared_ptr and tests the Ref before using members again.
 */
#include "engine/ui/events/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/PointerInput.h"

namespace engine {

ENGINE_REGISTER(EventSystem, "engine.EventSystem")

namespace {

// A function-local static is built on first use, whatever the order of static initialisation.
std::vector<Ref<EventSystem>>& Queue() {
    static std::vector<Ref<EventSystem>> queue;
    return queue;
}

}  // namespace

EventSystem::EventSystem() : pointers_(std::make_shared<PointerInput>(*this)) {}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    auto& queue = Queue();
    std::erase_if(queue, [](const Ref<EventSystem>& r) { return !r; });
    return queue.empty() ? nullptr : queue.front().Get();
}

void EventSystem::ResetAll() { Queue().clear(); }

void EventSystem::SetCurrent(EventSystem* system) {
    auto& queue = Queue();
    auto it =
        std::find_if(queue.begin(), queue.end(), [system](const Ref<EventSystem>& r) { return r.Get() == system; });
    if (it == queue.end()) return;
    // Moves one entry to the front and keeps the others in order: A, B, C with C chosen becomes C,
    // A, B.
    std::rotate(queue.begin(), it, it + 1);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* eventData) {
    // Refuses a selection made from inside a select or deselect handler, which would otherwise
    // recurse.
    if (selecting_) {
        Log::Error("Attempting to select " + (selected ? selected->name() : std::string("none")) +
                   " while already selecting an object.");
        return;
    }
    if (selected == selected_.Get()) return;
    const Ref<EventSystem> self(this);
    selecting_ = true;
    BaseEventData own(this);
    BaseEventData& data = eventData ? *eventData : own;
    const Ref<GameObject> previous = selected_;
    ExecuteEvents::Execute<IDeselectHandler>(previous.Get(), data, ExecuteEvents::deselectHandler);
    if (!self) return;
    // Assigned after the deselect call, so OnDeselect still sees the old object as the selection.
    selected_ = selected;
    ExecuteEvents::Execute<ISelectHandler>(selected, data, ExecuteEvents::selectHandler);
    if (self) selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results = GraphicRaycaster::RaycastAll(eventData.position);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = pointers_->Find(pointerId);
    return data && data->pointerEnter;
}

void EventSystem::Process() {
    if (!isActiveAndEnabled()) return;
    const std::shared_ptr<PointerInput> keep = pointers_;
    keep->Process();
}

void EventSystem::OnEnable() {
    auto& queue = Queue();
    if (std::none_of(queue.begin(), queue.end(), [this](const Ref<EventSystem>& r) { return r.Get() == this; })) {
        queue.emplace_back(this);
    }
}

void EventSystem::OnDisable() {
    // Leaves the queue first, so code run by the calls below no longer gets this system from
    // current().
    std::erase_if(Queue(), [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; });
    const Ref<EventSystem> self(this);
    const std::shared_ptr<PointerInput> keep = pointers_;
    keep->Clear();
    // During a selection change the call would only log an error and return.
    if (self && !selecting_) SetSelectedGameObject(nullptr);
}

void EventSystem::Bind(TypeBuilder<EventSystem>& b) {
    b.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold_);
}

}  // namespace engine
