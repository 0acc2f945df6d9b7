#pragma once
// A canvas with an event system, boxes placed in screen pixels, and probes that write
// every pointer event they get to one shared list.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {

std::vector<std::string>& EventLog();

// Down, up and click only, like a button.
class TapProbe : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    ENGINE_OBJECT(TapProbe, Behaviour)
public:
    // Runs inside each handler after the entry is written; may throw or destroy things.
    std::function<void(const std::string& event, PointerEventData& data)> hook;

    void OnPointerDown(PointerEventData& e) override { Record("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Record("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Record("Click", e); }

protected:
    void Record(const std::string& event, PointerEventData& e);
};

// Every pointer event, drags included.
class PointerProbe : public TapProbe,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
    ENGINE_OBJECT(PointerProbe, TapProbe)
public:
    void OnPointerEnter(PointerEventData& e) override { Record("Enter", e); }
    void OnPointerExit(PointerEventData& e) override { Record("Exit", e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Record("InitDrag", e); }
    void OnBeginDrag(PointerEventData& e) override { Record("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { Record("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { Record("EndDrag", e); }
};

class EventTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        EventLog().clear();
        system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // An image covering the screen rectangle `r` (pixels, bottom-left origin).
    Image* Box(const std::string& name, Rect r, Transform* parent = nullptr) {
        const Vector2 origin = parent ? WorldRect(static_cast<RectTransform*>(parent)).min() : Vector2{};
        RectTransform* rt = MakeRect(name, {0, 0}, {0, 0}, r.position() - origin, r.size(), {0, 0}, parent);
        return rt->gameObject()->AddComponent<Image>();
    }
    template <class P = PointerProbe>
    P* ProbeOn(Component* c) {
        return c->gameObject()->AddComponent<P>();
    }

    // One frame after each injection.
    void Down(int id, Vector2 p) { Input::TouchDown(id, p), Frames(1); }
    void Move(int id, Vector2 p) { Input::TouchMove(id, p), Frames(1); }
    void Up(int id, Vector2 p) { Input::TouchUp(id, p), Frames(1); }
    void Tap(int id, Vector2 p) {
        Down(id, p);
        Up(id, p);
    }
    // The log since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(EventLog());
        return out;
    }

    EventSystem* system = nullptr;
};

using Log = std::vector<std::string>;

}  // namespace engine::testing
