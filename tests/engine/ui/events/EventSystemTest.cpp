/*
 * Drives the event system with injected touches and mouse moves and compares what the handlers
 * received, in order. A gesture helper injects one input and runs a frame, the system picks a
 * target and calls its handlers, and each probe appends an entry such as "A Down #0" to a shared
 * list. Take empties that list, so entries not taken would turn up in the next comparison. Hooks
 * on the probes let a test act from inside a handler: destroy things, throw or edit the event
 * data. The cases of a table run in one world, so leftovers of one would meet the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/events/EventTest.h"

namespace engine::testing {
namespace {

// Takes clicks and nothing else.
class ClickOnly : public Behaviour, public IPointerClickHandler {
    ENGINE_OBJECT(ClickOnly, Behaviour)
public:
    // The wording differs from a TapProbe's "Click" entry, so the log shows which of two
    // components on the same object got the click.
    void OnPointerClick(PointerEventData& e) override {
        EventLog().push_back(GetName() + " ClickOnly #" + std::to_string(e.pointerId));
    }
};
ENGINE_REGISTER(ClickOnly, "Test.ClickOnly")

std::string Vec(Vector2 v) {
    // The cast drops the fraction, so 7.9 prints as 7. The gestures here use whole pixels, which
    // print exactly.
    auto n = [](float f) { return std::to_string(static_cast<int>(f)); };
    return "(" + n(v.x) + "," + n(v.y) + ")";
}

// Adds delta, press position and the drag flag to drag entries.
void DetailDrags(TapProbe* p) {
    // Record writes the entry before it calls the hook, so the last element of the log is this
    // event's own entry and can be extended in place.
    p->hook = [](const std::string& event, PointerEventData& e) {
        // The search for "Drag" also matches InitDrag, BeginDrag and EndDrag. Enter, Exit, Down
        // and Up keep their short form.
        if (event.find("Drag") == std::string::npos && event != "Click") return;
        EventLog().back() += " d" + Vec(e.delta) + " p" + Vec(e.pressPosition) + (e.dragging ? " dragging" : "");
    };
}

class EventSystemTest : public EventTest {};

TEST_F(EventSystemTest, ThePressGoesToTheTopmostTargetUnderThePointer) {
    struct Case {
        const char* name;
        std::function<void(Image& back, Image& front, std::vector<GameObject*>& made)> change;
        const char* expected;  // none: nothing under the pointer takes it
    };
    // Makes a second root canvas with its own raycaster and a box that covers the tap point (200,
    // 200). The canvas goes into made because it is not a child of the fixture's canvas and has to
    // be destroyed separately after the case.
    const auto overlay = [this](int order, std::vector<GameObject*>& made) {
        auto* go = GameObject::CreateWith(TypeOf<RectTransform>(), "OverlayCanvas");
        go->AddComponent<Canvas>()->SetSortingOrder(order);
        go->AddComponent<GraphicRaycaster>();
        ProbeOn<TapProbe>(Box("Overlay", {0, 0, 400, 400}, go->transform()));
        made.push_back(go);
    };
    // The changes work on three levels: sibling order within a canvas, whether a graphic lets rays
    // through, and sorting order between canvases. Orders 1 and -1 put the overlay on either side
    // of the fixture's canvas, whose order is left alone.
    const Case cases[] = {
        {"the later sibling draws on top", [](Image&, Image&, auto&) {}, "Front"},
        {"a sibling moved to the front", [](Image& back, Image&, auto&) { back.transform()->SetAsLastSibling(); },
         "Back"},
        {"no raycast target: the press goes through",
         [](Image&, Image& front, auto&) { front.SetRaycastTarget(false); }, "Back"},
        {"a canvas group that blocks no raycasts lets it through",
         [](Image&, Image& front, auto&) { front.gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         "Back"},
        {"a canvas group that blocks raycasts does not",
         [](Image&, Image& front, auto&) { front.gameObject()->AddComponent<CanvasGroup>(); }, "Front"},
        {"a canvas sorted above covers this one", [&](Image&, Image&, auto& made) { overlay(1, made); }, "Overlay"},
        {"a canvas sorted below does not", [&](Image&, Image&, auto& made) { overlay(-1, made); }, "Front"},
        {"nothing takes a press where both let it through",
         [](Image& back, Image& front, auto&) {
             back.SetRaycastTarget(false);
             front.SetRaycastTarget(false);
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> made;
        // Back covers 100 to 300 and Front 150 to 350 on both axes, so the tap at 200 is inside
        // both and their order alone decides.
        Image* back = Box("Back", {100, 100, 200, 200});
        Image* front = Box("Front", {150, 150, 200, 200});
        ProbeOn<TapProbe>(back);
        ProbeOn<TapProbe>(front);
        made.push_back(back->gameObject());
        made.push_back(front->gameObject());
        c.change(*back, *front, made);
        Tap(0, {200, 200});
        // A std::string must not be built from a null pointer, so the case without a target gets
        // an empty name, which the comparison below then does not use.
        const std::string who = c.expected ? c.expected : "";
        EXPECT_EQ(Take(), c.expected ? (Log{who + " Down #0", who + " Up #0", who + " Click #0"}) : Log{});
        // Destroyed at once, not at the end of a frame, so that the next case does not start with
        // these boxes still under its tap.
        for (GameObject* go : made) DestroyImmediate(go);
    }
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestLiveHandlerUpTheParents) {
    struct Case {
        const char* name;
        std::function<void(TapProbe& panel, TapProbe& row, GameObject& rowObject)> change;
        Log expected;
    };
    // In the third case no enabled down handler exists on the way up, so the press falls to Row's
    // ClickOnly, which has no down or up to log. In the last one Panel takes the press, but the
    // nearest click handler above Icon is on Row. The two differ, so neither gets a click.
    const Case cases[] = {
        {"the row is the nearest handler", [](auto&, auto&, auto&) {}, {"Row Down #0", "Row Up #0", "Row Click #0"}},
        {"a disabled handler is passed over",
         [](auto&, TapProbe& row, auto&) { row.SetEnabled(false); },
         {"Panel Down #0", "Panel Up #0", "Panel Click #0"}},
        {"without a down handler the nearest click handler takes the press",
         [](TapProbe& panel, TapProbe& row, GameObject& go) {
             panel.SetEnabled(false);
             row.SetEnabled(false);
             go.AddComponent<ClickOnly>();
         },
         {"Row ClickOnly #0"}},
        {"a click goes only where the press went",
         [](auto&, TapProbe& row, GameObject& go) {
             row.SetEnabled(false);
             go.AddComponent<ClickOnly>();
         },
         {"Panel Down #0", "Panel Up #0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image* panel = Box("Panel", {0, 0, 600, 600});
        Image* row = Box("Row", {0, 0, 600, 100}, panel->transform());
        // Icon covers 10 to 60 and is what the tap at (20, 20) hits. It has no handler, so each
        // event has to climb from there.
        Box("Icon", {10, 10, 50, 50}, row->transform());
        c.change(*ProbeOn<TapProbe>(panel), *ProbeOn<TapProbe>(row), *row->gameObject());
        Tap(0, {20, 20});
        EXPECT_EQ(Take(), c.expected);
        // Row and Icon are children of the panel and go with it.
        DestroyImmediate(panel->gameObject());
    }
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverThePressedObject) {
    struct Case {
        const char* name;
        std::vector<Vector2> moves;
        Vector2 release;
        Log expected;
    };
    const Vector2 a{100, 100}, b{400, 100}, outside{800, 800};
    // The up event goes to the object that was pressed wherever the finger is lifted, while the
    // click also needs that object under the finger. Leaving A on the way does not matter, as the
    // last case shows.
    const Case cases[] = {
        {"released where pressed", {}, a, {"A Down #0", "A Up #0", "A Click #0"}},
        {"released over another target", {b}, b, {"A Down #0", "A Up #0"}},
        {"released over nothing", {outside}, outside, {"A Down #0", "A Up #0"}},
        {"back over the pressed object before the release", {b, outside, a}, a, {"A Down #0", "A Up #0", "A Click #0"}},
    };
    // TapProbes take no drags, so these long moves cannot turn into a drag that would cancel the
    // press. The boxes serve each case in turn, which works because a case ends with the finger
    // lifted and the log taken.
    ProbeOn<TapProbe>(Box("A", {0, 0, 200, 200}));
    ProbeOn<TapProbe>(Box("B", {300, 0, 200, 200}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Down(0, a);
        for (Vector2 m : c.moves) Move(0, m);
        Up(0, c.release);
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(EventSystemTest, PointersEnterAndExitEveryObjectOnTheirWay) {
    Image* panel = Box("Panel", {0, 0, 600, 300});
    ProbeOn(panel);
    ProbeOn(Box("A", {0, 0, 200, 200}, panel->transform()));
    ProbeOn(Box("B", {300, 0, 200, 200}, panel->transform()));

    // A mouse hovers without a press; the parents shared by old and new stay entered.
    const auto mouse = [this](Vector2 p) {
        Input::MouseMove(p);
        Frames(1);
        return Take();
    };
    // Entering is reported from the hit object up to its parents. The mouse without a pressed
    // button goes by pointer id -1.
    EXPECT_EQ(mouse({100, 100}), (Log{"A Enter #-1", "Panel Enter #-1"}));
    EXPECT_EQ(mouse({110, 100}), Log{}) << "moving inside changes nothing";
    EXPECT_EQ(mouse({400, 100}), (Log{"A Exit #-1", "B Enter #-1"}));
    // The point is right of B, which ends at x = 500, and above it, as B ends at y = 200, but
    // still inside the 600 by 300 panel.
    EXPECT_EQ(mouse({550, 250}), (Log{"B Exit #-1"})) << "on the panel only";
    EXPECT_EQ(mouse({900, 900}), (Log{"Panel Exit #-1"}));
    EXPECT_FALSE(system->IsPointerOverGameObject(PointerEventData::MOUSE_LEFT_ID));

    // A finger enters where it lands and leaves when lifted.
    Down(0, {100, 100});
    // Enter reaches Panel as well, but down and the potential drag stop at A, the nearest handler.
    EXPECT_EQ(Take(), (Log{"A Enter #0", "Panel Enter #0", "A Down #0", "A InitDrag #0"}));
    EXPECT_TRUE(system->IsPointerOverGameObject(0));
    Up(0, {100, 100});
    // The exits come after up and click, so a click handler runs while the pointer still counts as
    // being over the object.
    EXPECT_EQ(Take(), (Log{"A Up #0", "A Click #0", "A Exit #0", "Panel Exit #0"}));
    EXPECT_FALSE(system->IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, ADragBeginsPastTheThresholdAndCarriesItsMovement) {
    auto* a = ProbeOn(Box("A", {0, 0, 500, 500}));
    DetailDrags(a);
    Down(0, {200, 200});
    EXPECT_EQ(Take(), (Log{"A Enter #0", "A Down #0", "A InitDrag #0 d(0,0) p(200,200)"}));
    Move(0, {205, 200});
    EXPECT_EQ(Take(), Log{}) << "5 pixels are below the threshold of " << system->pixelDragThreshold();
    Move(0, {208, 207});  // 10.6 pixels from the press
    // The delta counts from the previous position, not from the press: (208, 207) - (205, 200) =
    // (3, 7). The distance does count from the press. The drag flag is not yet set while BeginDrag
    // runs and is set by the first Drag of the same frame.
    EXPECT_EQ(Take(), (Log{"A BeginDrag #0 d(3,7) p(200,200)", "A Drag #0 d(3,7) p(200,200) dragging"}));
    Move(0, {230, 207});
    EXPECT_EQ(Take(), (Log{"A Drag #0 d(22,0) p(200,200) dragging"}));
    Frames(1);
    EXPECT_EQ(Take(), Log{}) << "a finger that rests sends no drag";
    Up(0, {230, 207});
    // The press and the drag are one object's, so the release still clicks; the click sees
    // the drag flag (a "click that is not a drag" tests it).
    EXPECT_EQ(Take(), (Log{"A Up #0", "A Click #0 d(0,0) p(200,200) dragging",
                           "A EndDrag #0 d(0,0) p(200,200) dragging", "A Exit #0"}));

    // The new threshold applies to the next press. As no drag begins, there is no EndDrag and the
    // click carries no drag flag.
    system->SetPixelDragThreshold(30);
    Down(0, {200, 200});
    Move(0, {225, 200});
    Up(0, {225, 200});
    EXPECT_EQ(Take(), (Log{"A Enter #0", "A Down #0", "A InitDrag #0 d(0,0) p(200,200)", "A Up #0",
                           "A Click #0 d(0,0) p(200,200)", "A Exit #0"}))
        << "25 pixels do not reach a threshold of 30";
}

TEST_F(EventSystemTest, ADragTakenByAParentCancelsThePress) {
    Image* scroll = Box("Scroll", {0, 0, 500, 500});
    ProbeOn(scroll);
    ProbeOn<TapProbe>(Box("Item", {0, 0, 500, 100}, scroll->transform()));
    // The hit is Item, which handles the press but no drags, so the two roles go to different
    // objects: Item is pressed and Scroll becomes the drag target.
    Down(0, {50, 50});
    EXPECT_EQ(Take(), (Log{"Scroll Enter #0", "Item Down #0", "Scroll InitDrag #0"}));
    // Moving up 30 pixels passes the threshold but stays inside Item's height of 100. The missing
    // click is therefore due to the drag, not to where the finger was lifted. Item gets its Up
    // right after BeginDrag, so it does not stay pressed while Scroll moves.
    Move(0, {50, 80});
    EXPECT_EQ(Take(), (Log{"Scroll BeginDrag #0", "Item Up #0", "Scroll Drag #0"}));
    Up(0, {50, 80});
    EXPECT_EQ(Take(), (Log{"Scroll EndDrag #0", "Scroll Exit #0"})) << "no click after the parent's drag";
}

TEST_F(EventSystemTest, SeveralFingersAreSeparatePointers) {
    ProbeOn(Box("A", {0, 0, 300, 300}));
    ProbeOn(Box("B", {500, 0, 300, 300}));
    // Both touches go in before one frame, unlike with Down, so the system has to handle two
    // pointers in a single step.
    Input::TouchDown(0, {100, 100});
    Input::TouchDown(1, {600, 100});
    Frames(1);
    EXPECT_EQ(Take(), (Log{"A Enter #0", "A Down #0", "A InitDrag #0", "B Enter #1", "B Down #1", "B InitDrag #1"}));
    Input::TouchMove(0, {150, 100});
    Input::TouchUp(1, {600, 100});
    Frames(1);
    // Finger 1 is lifted without having moved and still clicks, while finger 0 starts a drag in
    // the same frame.
    EXPECT_EQ(Take(), (Log{"A BeginDrag #0", "A Drag #0", "B Up #1", "B Click #1", "B Exit #1"}));
    Move(0, {160, 100});
    EXPECT_EQ(Take(), (Log{"A Drag #0"}));
    Up(0, {160, 100});
    EXPECT_EQ(Take(), (Log{"A Up #0", "A Click #0", "A EndDrag #0", "A Exit #0"}));
}

TEST_F(EventSystemTest, HandlersMayDestroyThingsOrThrowMidGesture) {
    struct Case {
        const char* name;
        const char* when;  // the event whose handler acts
        std::function<void(PointerProbe& self, EventSystem& system)> act;
        Log expected;
        size_t exceptions = 0;
    };
    // Destroying or disabling the probe ends its log at once: the rest of the gesture finds no
    // handler on it. Destroy waits for the end of the frame, so InitDrag, sent in the same frame
    // as Down, still arrives. When every handler throws, the gesture runs to its end, with 10
    // entries and one logged exception for each.
    const Case cases[] = {
        {"destroyed when the drag begins",
         "BeginDrag",
         [](PointerProbe& p, auto&) { DestroyImmediate(p.gameObject()); },
         {"A Enter #0", "A Down #0", "A InitDrag #0", "A BeginDrag #0"}},
        {"destroyed on down",
         "Down",
         [](PointerProbe& p, auto&) { DestroyImmediate(p.gameObject()); },
         {"A Enter #0", "A Down #0"}},
        {"parent destroyed on enter",
         "Enter",
         [](PointerProbe& p, auto&) { DestroyImmediate(p.transform()->parent()->gameObject()); },
         {"A Enter #0"}},
        {"destroyed at the end of the frame",
         "Down",
         [](PointerProbe& p, auto&) { Destroy(p.gameObject()); },
         {"A Enter #0", "A Down #0", "A InitDrag #0"}},
        {"disabled on down", "Down", [](PointerProbe& p, auto&) { p.SetEnabled(false); }, {"A Enter #0", "A Down #0"}},
        // A system going away first leaves whatever its pointers are over.
        {"the event system destroyed on down",
         "Down",
         [](auto&, EventSystem& s) { DestroyImmediate(s.gameObject()); },
         {"A Enter #0", "A Down #0", "A Exit #0"}},
        {"every handler throws",
         "",
         [](auto&, auto&) { throw std::runtime_error("handler failed"); },
         {"A Enter #0", "A Down #0", "A InitDrag #0", "A BeginDrag #0", "A Drag #0", "A Drag #0", "A Up #0",
          "A Click #0", "A EndDrag #0", "A Exit #0"},
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have destroyed the system; without a new one the later gestures
        // would reach nobody.
        if (!EventSystem::current()) system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Image* parent = Box("Parent", {0, 0, 600, 600});
        auto* a = ProbeOn(Box("A", {0, 0, 300, 300}, parent->transform()));
        // A hook may destroy the parent before the clean-up below. The Ref can then be tested,
        // which a raw pointer could not.
        const Ref<GameObject> parentRef(parent->gameObject());
        EventSystem* s = system;
        a->hook = [&c, a, s](const std::string& event, PointerEventData&) {
            // An empty when matches each event. Nothing is read after act returns, because the
            // probe that holds this hook may be gone by then.
            if (*c.when == 0 || event == c.when) c.act(*a, *s);
        };
        // This is the fixture's message log, not the list of pointer events. Clearing it keeps
        // exceptions of earlier cases out of the count.
        log.Clear();
        Down(0, {100, 100});
        // The first move is 40 pixels, enough to begin the drag and send one Drag; the second adds
        // another, which makes two in the full run.
        Move(0, {140, 100});
        Move(0, {160, 100});
        Up(0, {160, 100});
        EXPECT_EQ(Take(), c.expected);
        EXPECT_EQ(log.Count(LogType::Exception), c.exceptions);
        if (c.exceptions) {
            EXPECT_TRUE(log.Contains("handler failed")) << "logged with its message";
        }
        if (parentRef) DestroyImmediate(parentRef.Get());
    }
}

TEST_F(EventSystemTest, APressPositionWrittenOnDownMovesTheDragThreshold) {
    auto* a = ProbeOn(Box("A", {0, 0, 500, 500}));
    // The same event data lasts through the gesture, so what Down writes is still there for the
    // threshold test. The press moves to 200 - 20 = 180, and at 201 the distance is 21 although
    // the finger travelled 1 pixel.
    a->hook = [](const std::string& event, PointerEventData& e) {
        if (event == "Down") e.pressPosition = e.position - Vector2{20, 0};
        if (event == "BeginDrag") EventLog().back() += " p" + Vec(e.pressPosition);
    };
    Down(0, {200, 200});
    Move(0, {201, 200});
    EXPECT_EQ(Take(), (Log{"A Enter #0", "A Down #0", "A InitDrag #0", "A BeginDrag #0 p(180,200)", "A Drag #0"}))
        << "one pixel from the written press position's 20 is past the threshold";
}

TEST_F(EventSystemTest, QuickPressesOnOneObjectCountUp) {
    auto* a = ProbeOn<TapProbe>(Box("A", {0, 0, 500, 500}));
    std::vector<int> counts;
    a->hook = [&](const std::string& event, PointerEventData& e) {
        if (event == "Click") counts.push_back(e.clickCount);
    };
    Tap(0, {100, 100});
    Tap(0, {100, 100});  // 2 frames later
    Tap(1, {100, 100});  // another finger is another pointer
    Frames(30);
    Tap(0, {100, 100});
    // Finger 0 counts 1, then 2. Finger 1 starts its own count at 1, and after the 30 idle frames
    // finger 0 starts again at 1 instead of reaching 3.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 1}));
}

TEST_F(EventSystemTest, OnlyTheCurrentSystemWorks) {
    ProbeOn<TapProbe>(Box("A", {0, 0, 500, 500}));
    auto* second = GameObject::Create("Second")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), system) << "the first enabled one stays current";
    Tap(0, {100, 100});
    // Down, up and click make three entries; if both systems worked on the same touch there would
    // be more.
    EXPECT_EQ(Take().size(), 3u) << "one system, one set of events";
    system->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), second);
    Tap(0, {100, 100});
    EXPECT_EQ(Take().size(), 3u);
    // Deactivating the object takes its system out of use just as disabling the component does,
    // and with no system left a tap reaches nobody.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    Tap(0, {100, 100});
    EXPECT_EQ(Take(), Log{});
    system->SetEnabled(true);
    // The system is made current explicitly, so the check below does not show what enabling alone
    // would do.
    EventSystem::SetCurrent(system);
    EXPECT_EQ(EventSystem::current(), system);
}

TEST_F(EventSystemTest, ExecuteEventsReachesHandlersFromCode) {
    Image* panel = Box("Panel", {0, 0, 500, 500});
    ProbeOn<TapProbe>(panel);
    Image* icon = Box("Icon", {0, 0, 50, 50}, panel->transform());
    PointerEventData data(system);
    data.pointerId = 7;
    // Execute looks at the given object alone and returns false, as Icon has no handler.
    // ExecuteHierarchy climbs and returns the object that handled the event, and GetEventHandler
    // finds a handler without calling it.
    EXPECT_FALSE(
        ExecuteEvents::Execute<IPointerClickHandler>(icon->gameObject(), data, ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(icon->gameObject(), data,
                                                                    ExecuteEvents::pointerClickHandler),
              panel->gameObject());
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IDragHandler>(icon->gameObject()), nullptr);
    EXPECT_EQ(Take(), (Log{"Panel Click #7"}));
    // Pointer handlers need pointer data: the mistake is logged, not a crash.
    BaseEventData plain(system);
    // The result is true because a handler was found, even though calling it with the wrong kind
    // of data failed.
    EXPECT_TRUE(
        ExecuteEvents::Execute<IPointerClickHandler>(panel->gameObject(), plain, ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
}

}  // namespace
}  // namespace engine::testing
