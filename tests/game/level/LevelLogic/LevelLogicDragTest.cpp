// Presses, locks and drags of a small level (tests/fixtures/levellogic/drag_level.prefab)
// on a canvas with an event system, driven by injected fingers and mouse, frame by frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicLockLocation.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDownUp.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragMove.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragProgress.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragRect.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragRotation.h"
#include "tests/support/WorldTest.h"

namespace leveldrag_test {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using Lines = std::vector<std::string>;
using namespace Tallmoor;

// The list is shared by the sinks in the prefab and the lambdas of the dial tests. It outlives a
// single test, so Build empties it.
Lines& Heard() {
    static Lines lines;
    return lines;
}

// %g keeps six significant digits, so a float such as 0.6f, slightly off as a double, still prints
// as "0.6".
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// What the fixture's events are wired to.
class DragSink : public engine::MonoBehaviour {
    ENGINE_OBJECT(DragSink, engine::MonoBehaviour)
public:
    void Note(const std::string& what) { Heard().push_back(what); }
    void Started(Transform* t) { Heard().push_back("start " + (t ? t->gameObject()->name() : "none")); }
    void Ended(Transform* t) { Heard().push_back("end " + (t ? t->gameObject()->name() : "none")); }
    void Value(float v) { Heard().push_back("value " + Num(v)); }
    static void Bind(engine::TypeBuilder<DragSink>& b) {
        b.Method("Note", &DragSink::Note)
            .Method("Started", &DragSink::Started)
            .Method("Ended", &DragSink::Ended)
            .Method("Value", &DragSink::Value);
    }
};
ENGINE_REGISTER(DragSink, "Test.DragSink")

class LevelLogicDragTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Build();
    }
    // The canvas, the event system and a copy of the level, one frame on.
    void Build() {
        Heard().clear();
        GameObject* canvas = GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        const auto t = engine::Template::LoadFile(std::filesystem::path(TALLMOOR_SOURCE_DIR) /
                                                  "tests/fixtures/levellogic/drag_level.prefab");
        // When Build runs from SetUp, a fatal failure here keeps the test body from running on a
        // null level.
        ASSERT_TRUE(t.has_value()) << log.Messages(engine::LogType::Error).front();
        level = t->Instantiate(canvas->transform());
        Frames(1);
    }

    // By path from the level, or by name anywhere below it (a dragged object changes parent).
    Transform* T(const std::string& path) const {
        if (Transform* t = level->transform()->Find(path)) return t;
        // Searches depth first, a child's own name before its children's, and ends with null when
        // nothing matches. It compares the whole string with single names, so it helps "Piece"
        // once reparented but not a path such as "Zoom/Centred".
        std::function<Transform*(Transform*)> search = [&](Transform* at) -> Transform* {
            for (int i = 0; i < at->childCount(); ++i) {
                Transform* c = at->GetChild(i);
                if (c->gameObject()->name() == path) return c;
                if (Transform* found = search(c)) return found;
            }
            return nullptr;
        };
        return search(level->transform());
    }
    GameObject* Find(const std::string& path) const { return T(path)->gameObject(); }
    template <class C>
    C* Get(const std::string& path) const {
        return Find(path)->GetComponent<C>();
    }
    static Vector2 At(const Transform* t) { return static_cast<Vector2>(t->position()); }

    // One frame after each injection.
    void Down(int id, Vector2 p) { Input::TouchDown(id, p), Frames(1); }
    void Move(int id, Vector2 p) { Input::TouchMove(id, p), Frames(1); }
    void Up(int id, Vector2 p) { Input::TouchUp(id, p), Frames(1); }
    static Lines Take() {
        Lines out;
        out.swap(Heard());
        return out;
    }

    GameObject* level = nullptr;
};

void ExpectAt(const Transform* t, Vector2 p, const std::string& what) {
    EXPECT_NEAR(t->position().x, p.x, 1e-3f) << what << " x";
    EXPECT_NEAR(t->position().y, p.y, 1e-3f) << what << " y";
}

// --- Drag-move ---------------------------------------------------------------------------

TEST_F(LevelLogicDragTest, TheTemplateAuthorsTheComponentsAndCreationConvertsTheirFields) {
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    auto* drag = Get<LevelLogicMouseDragMove>("Piece");
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(drag->followList.size(), 2u) << "the object itself is appended";
    EXPECT_EQ(drag->followList[0].Get(), T("Follower"));
    EXPECT_EQ(drag->followList[1].Get(), T("Piece"));
    ASSERT_EQ(drag->followOffsets.size(), 1u);
    EXPECT_EQ(drag->initialPosition, (Vector2{200, 400}));
    // From the start at (200, 400), (150, 350) lies 50 left and 50 below, and (200, 450) lies 50
    // above.
    EXPECT_EQ(drag->dragRange[0], (Vector2{150, 350})) << "range points become screen points around the start";
    EXPECT_EQ(drag->dragRange[2], (Vector2{200, 450}));
    EXPECT_EQ(Get<LevelLogicMouseDragMove>("Zoom/Centred")->offset, (Vector2{0, 200})) << "offset times Scale";
    EXPECT_EQ(Get<LevelLogicMouseDragProgress>("Knob")->direction, LevelLogicMouseDragProgress::Direction::Right);
    EXPECT_EQ(Get<LevelLogicMouseDragRotation>("Dial")->range, (std::array<std::int32_t, 2>{330, 30}));
    // The arc goes from 330 through 360 to 30, so its width is 30 + 30 = 60, where plain
    // subtraction would give -300.
    EXPECT_EQ(Get<LevelLogicMouseDragRotation>("Dial")->rangeDifference, 60);
    EXPECT_NE(engine::TypeOf<LevelLogicLockLocation>().FindMethod("set_Lock", engine::ArgKind::Bool), nullptr);
    EXPECT_NE(engine::TypeOf<LevelLogicMouseDragMove>().FindMethod("Revert", engine::ArgKind::None), nullptr);
}

TEST_F(LevelLogicDragTest, ATapStartsNoDragAndLeavesTheObject) {
    Down(0, {200, 400});
    Up(0, {200, 400});
    Move(1, {205, 405});  // a finger that never went down on it
    EXPECT_EQ(Take(), Lines{});
    ExpectAt(T("Piece"), {200, 400}, "piece");
    EXPECT_TRUE(Get<LevelLogicMouseDragMove>("Piece")->pointerId.empty());
    EXPECT_TRUE(Find("Slot")->activeSelf());
}

TEST_F(LevelLogicDragTest, ADragMovesTheFollowersToAndTheObjectBackWhenReleased) {
    Down(0, {200, 400});
    Move(0, {230, 410});
    EXPECT_EQ(Take(), Lines{"start Piece"});
    EXPECT_TRUE(Find("Shadow")->activeSelf());
    EXPECT_FALSE(Find("Slot")->activeSelf());
    // T finds the piece through its by-name search here, since the path from the level no longer
    // leads to it.
    EXPECT_EQ(T("Piece")->parent(), T("Holder")) << "moved under the drag parent";
    EXPECT_EQ(T("Piece")->GetSiblingIndex(), 1) << "as its last child";
    ExpectAt(T("Piece"), {230, 410}, "the first event moves by the pointer's own movement");
    ExpectAt(T("Follower"), {530, 410}, "the follower by the same");

    Move(0, {250, 450});
    ExpectAt(T("Piece"), {250, 450}, "piece");
    Up(0, {250, 450});
    EXPECT_EQ(Take(), Lines{"end Piece"});
    EXPECT_FALSE(Find("Shadow")->activeSelf());
    EXPECT_TRUE(Find("Slot")->activeSelf());
    EXPECT_EQ(T("Piece")->parent(), level->transform());
    ExpectAt(T("Piece"), {200, 400}, "reverted");
    // By the release the follower has been carried to (550, 450); taking off the piece's
    // displacement of (50, 50) gives (500, 400).
    ExpectAt(T("Follower"), {500, 400}, "the follower moved back by the object's displacement");
    EXPECT_FALSE(Get<LevelLogicMouseDragMove>("Piece")->dragging);
}

TEST_F(LevelLogicDragTest, SpeedAndAxisLocksShapeTheMovement) {
    struct Case {
        const char* name;
        float speed;
        bool lockX, lockY;
        Vector2 expected;  // after moves of (+30, +10) and then (+20, +20)
    };
    // The speed applies from the second event on. At speed 2 the x is 200 + 30 + 2 * 20 = 270 and
    // the y 400 + 10 + 2 * 20 = 450; at -1 the second event is subtracted, which gives (210, 390).
    const Case cases[] = {
        {"plain", 1, false, false, {250, 430}},
        {"speed 2 after the first event", 2, false, false, {270, 450}},
        {"speed -1 after the first event", -1, false, false, {210, 390}},
        {"x locked: only vertical", 1, true, false, {200, 430}},
        {"y locked: only horizontal", 1, false, true, {250, 400}},
        {"both locked: still", 1, true, true, {200, 400}},
    };
    // The cases share one level, so each relies on the release before it having put the piece back
    // at (200, 400).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* drag = Get<LevelLogicMouseDragMove>("Piece");
        drag->speed = c.speed;
        drag->bridle = {c.lockX, c.lockY};
        Down(0, {200, 400});
        Move(0, {230, 410});
        Move(0, {250, 430});
        ExpectAt(T("Piece"), c.expected, "while dragged");
        Up(0, {250, 430});
        EXPECT_EQ(Take(), (Lines{"start Piece", "end Piece"})) << "the events act whatever the locks";
        EXPECT_TRUE(Find("Slot")->activeSelf());
        ExpectAt(T("Piece"), {200, 400}, "reverted");
    }
}

TEST_F(LevelLogicDragTest, TwoFingersAddUpAndOnlyTheLastReleaseEndsTheDrag) {
    Down(0, {190, 390});
    Down(1, {210, 410});
    Move(0, {220, 390});
    Move(1, {210, 440});
    // Finger 0 adds (30, 0) and finger 1 adds (0, 30), each measured from its own last position.
    ExpectAt(T("Piece"), {230, 430}, "both movements");
    Up(0, {220, 390});
    EXPECT_EQ(Take(), Lines{"start Piece"});
    EXPECT_TRUE(Get<LevelLogicMouseDragMove>("Piece")->dragging);
    Move(1, {210, 450});
    ExpectAt(T("Piece"), {230, 440}, "the other finger drags on");
    Up(1, {210, 450});
    EXPECT_EQ(Take(), Lines{"end Piece"});
}

TEST_F(LevelLogicDragTest, DragCenterPutsTheObjectAboveThePointerInScreenPixels) {
    Transform* centred = T("Zoom/Centred");
    ExpectAt(centred, {140, 160}, "start");
    Down(0, {150, 170});
    Move(0, {170, 170});
    // Moving by the pointer's own step of (20, 0) would give (160, 160). Centring ignores where
    // the object was pressed and gives the pointer plus (0, 200).
    ExpectAt(centred, {170, 370}, "100 units at scale 2 above the pointer");
    Move(0, {180, 160});
    ExpectAt(centred, {180, 360}, "then it follows the pointer");
    Up(0, {180, 160});
    ExpectAt(centred, {180, 360}, "not reverted: it stays where dropped");
}

TEST_F(LevelLogicDragTest, ADragEndsOnceWhenItsObjectOrComponentStopsBeingLive) {
    struct Case {
        const char* name;
        std::function<void(GameObject*piece)> stop, resume;
    };
    const Case cases[] = {
        {"object deactivated", [](GameObject* p) { p->SetActive(false); }, [](GameObject* p) { p->SetActive(true); }},
        {"component disabled", [](GameObject* p) { p->GetComponent<LevelLogicMouseDragMove>()->SetEnabled(false); },
         [](GameObject* p) { p->GetComponent<LevelLogicMouseDragMove>()->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* piece = Find("Piece");
        auto* drag = piece->GetComponent<LevelLogicMouseDragMove>();
        Down(0, {200, 400});
        // The second finger is pressed but not moved, so the end has to come even with two
        // pointers held.
        Down(1, {210, 410});
        Move(0, {240, 400});
        EXPECT_EQ(Take(), Lines{"start Piece"});
        c.stop(piece);
        // No frame runs between the stop and this check, so the end is raised within the call that
        // stops the piece.
        EXPECT_EQ(Take(), Lines{"end Piece"});
        EXPECT_FALSE(drag->dragging);
        EXPECT_TRUE(drag->pointerId.empty());
        EXPECT_TRUE(Find("Slot")->activeSelf());
        EXPECT_FALSE(Find("Shadow")->activeSelf());
        ExpectAt(piece->transform(), {200, 400}, "reverted");
        // One finger lifts while the piece is stopped and the other after it resumes, and neither
        // may raise a second end.
        Up(0, {240, 400});
        c.resume(piece);
        Up(1, {210, 410});
        EXPECT_EQ(Take(), Lines{}) << "the end is raised once";
    }
}

TEST_F(LevelLogicDragTest, ALevelDestroyedMidDragRaisesNoEnd) {
    Down(0, {200, 400});
    Move(0, {240, 400});
    EXPECT_EQ(Take(), Lines{"start Piece"});
    // Unlike the deactivation above, destroying the level during a drag must stay silent. The
    // frame that follows lets the destruction take effect before the finger lifts.
    engine::Destroy(level);
    Frames(1);
    Up(0, {240, 400});
    EXPECT_EQ(Take(), Lines{}) << "a reset runs no level logic on the way out";
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
}

TEST_F(LevelLogicDragTest, RevertMidDragMovesBackWhileTheDragGoesOn) {
    Input::MouseDown(0, {200, 400});
    Frames(1);
    Input::MouseMove({260, 400});
    Frames(1);
    Get<LevelLogicMouseDragMove>("Piece")->Revert();
    ExpectAt(T("Piece"), {200, 400}, "piece");
    ExpectAt(T("Follower"), {500, 400}, "follower");
    EXPECT_EQ(T("Piece")->parent(), level->transform());
    Input::MouseMove({270, 400});
    Frames(1);
    // A drag adds up pointer movement and does not place the object at the pointer: after the
    // revert to 200, the move from 260 to 270 gives 210.
    ExpectAt(T("Piece"), {210, 400}, "the mouse drags on from there");
    Input::MouseUp(0, {270, 400});
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"start Piece", "end Piece"}));
}

TEST_F(LevelLogicDragTest, ALockedObjectStaysPutThroughADragUntilUnlocked) {
    auto* lock = Get<LevelLogicLockLocation>("Pinned");
    Down(0, {900, 400});
    Move(0, {950, 400});
    ExpectAt(T("Pinned"), {900, 400}, "locked: put back at the end of the frame");
    lock->SetLock(false);
    // Only the 20 pixels of this move count, 900 + 20 = 920; the 50 dragged while locked are not
    // caught up.
    Move(0, {970, 400});
    ExpectAt(T("Pinned"), {920, 400}, "unlocked: it moves");
    // Locking again takes the present position as the one to hold, so the next 30 pixels leave the
    // object at 920 and not at 900.
    lock->SetLock(true);
    Move(0, {1000, 400});
    ExpectAt(T("Pinned"), {920, 400}, "locked again where it stood");
    Up(0, {1000, 400});
    EXPECT_TRUE(lock->Lock());
}

TEST_F(LevelLogicDragTest, PointInPolygonCountsEdgesAndVerticesAsInside) {
    const std::vector<Vector2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A U shape: the gap between x 10 and 20 above y 10 is outside, though it lies within the
    // outer bounds. So (15, 20) is out, while (15, 5) in the base and (20, 20) on the gap's edge
    // are in.
    const std::vector<Vector2> notch{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    struct Case {
        Vector2 point;
        const std::vector<Vector2>* poly;
        bool inside;
    };
    // Degenerate polygons: a single vertex contains just itself, and an empty one contains
    // nothing, not even the origin.
    const std::vector<Vector2> one{{5, 5}};
    const std::vector<Vector2> none;
    const Case cases[] = {
        {{5, 5}, &square, true},  {{15, 5}, &square, false},      {{0, 0}, &square, true},   {{10, 5}, &square, true},
        {{5, 10}, &square, true}, {{5, 10.001f}, &square, false}, {{15, 20}, &notch, false}, {{5, 20}, &notch, true},
        {{15, 5}, &notch, true},  {{20, 20}, &notch, true},       {{5, 5}, &one, true},      {{5, 6}, &one, false},
        {{0, 0}, &none, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelLogicMouseDragMove::CheckIsPtInPoly(c.point, *c.poly), c.inside)
            << "(" << c.point.x << ", " << c.point.y << ") in a polygon of " << c.poly->size();
    }
}

// --- Press and release ----------------------------------------------------------------

TEST_F(LevelLogicDragTest, APressReachesDownUpFromTheCanvasAndFromItsColliderAlike) {
    Down(0, {200, 1700});
    Up(0, {200, 1700});
    EXPECT_EQ(Take(), (Lines{"down", "down", "up", "up"})) << "an object with both kinds hears each twice";
    Get<engine::Image>("Button")->SetRaycastTarget(false);
    Input::MouseDown(0, {220, 1720});
    Frames(1);
    Input::MouseUp(0, {400, 1000});
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"down", "up"})) << "the collider alone; its release wherever the mouse is";
}

// --- Drag to progress, resize and rotate -------------------------------------------------

TEST_F(LevelLogicDragTest, ProgressFollowsTheDirectionAndClampsToItsRange) {
    Down(0, {200, 1000});
    Move(0, {250, 1030});
    // Fifty pixels to the right make 0.5, so the whole range takes 100; the 30 pixels upwards add
    // nothing. The first value comes from the press.
    EXPECT_EQ(Take(), (Lines{"value 0", "value 0.5"})) << "only movement along the direction counts";
    Move(0, {330, 1030});
    Move(0, {340, 1030});
    Move(0, {300, 1030});
    Up(0, {300, 1030});
    // The value is clamped as it goes and the excess is forgotten: 0.5 + 0.8 stops at 1, 10 more
    // pixels keep it there, and 40 back give 0.6, although the pointer is then 100 from its press.
    // The last line comes from the release.
    EXPECT_EQ(Take(), (Lines{"value 1", "value 1", "value 0.6", "value 0.6"}));
    Down(0, {200, 1000});
    Up(0, {200, 1000});
    EXPECT_EQ(Take(), (Lines{"value 0.6", "value 0.6"})) << "a press without movement: start and end only";

    auto* progress = Get<LevelLogicMouseDragProgress>("Knob");
    progress->SetValue(-3);
    EXPECT_EQ(progress->value, 0);
    EXPECT_EQ(Take(), Lines{"value 0"});
}

TEST_F(LevelLogicDragTest, ARectangleEdgeFollowsThePointerWithinItsRange) {
    auto* rect = Get<LevelLogicMouseDragRect>("Bar");
    auto* bar = static_cast<engine::RectTransform*>(T("Bar"));
    Down(0, {900, 1400});
    Move(0, {905, 1480});
    Up(0, {905, 1480});
    EXPECT_EQ(bar->sizeDelta(), (Vector2{100, 180}));
    Down(0, {900, 1400});
    Move(0, {900, 1410});
    EXPECT_EQ(bar->sizeDelta(), (Vector2{100, 190})) << "no jump: it goes on from where it was left";
    Move(0, {900, 1800});
    EXPECT_EQ(bar->sizeDelta(), (Vector2{100, 400})) << "clamped to the range's max";
    Move(0, {900, 500});
    EXPECT_EQ(bar->sizeDelta(), (Vector2{100, 100})) << "and its min";
    Up(0, {900, 500});
    EXPECT_EQ(Take(), (Lines{"rect start", "rect end", "rect start", "rect end"}));

    struct Case {
        const char* name;
        LevelLogicMouseDragRect::Direction direction;
        std::array<std::int32_t, 2> range;
        Vector2 move;
        Vector2 size;
    };
    using D = LevelLogicMouseDragRect::Direction;
    // The range limits the change of size as signed pointer movement, so down and left use -300 to
    // 0: moving by -60 with DOWN makes the height 100 + 60 = 160. With (0, 0) there is no room,
    // and 50 upwards change nothing.
    const Case cases[] = {
        {"the default range keeps the size", D::UP, {0, 0}, {0, 50}, {100, 100}},
        {"down shrinks with upward movement", D::DOWN, {-300, 0}, {0, -60}, {100, 160}},
        {"left grows with leftward movement", D::LEFT, {-300, 0}, {-40, 0}, {140, 100}},
        {"right grows with rightward movement", D::RIGHT, {0, 300}, {40, 0}, {140, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rect->direction = c.direction;
        rect->range = c.range;
        // Putting the size back on release gives each case the same 100 by 100 start.
        rect->revertRect = true;
        Down(0, {900, 1400});
        Move(0, Vector2{900, 1400} + c.move);
        EXPECT_EQ(bar->sizeDelta(), c.size);
        Up(0, Vector2{900, 1400} + c.move);
        EXPECT_EQ(bar->sizeDelta(), (Vector2{100, 100})) << "reverted on release";
    }
}

// Lets a test turn a dial by angles instead of coordinates. Around gives points on a circle, Turn
// drags through them, MakeDial builds a dial with chosen fields and Z reads the outcome. The
// circle and the dial share the centre (540, 1400), and the radius of 45 keeps the pointer within
// the dial's 100 by 100 square.
class LevelLogicDialTest : public LevelLogicDragTest {
protected:
    // A point at `degrees` around the dial's centre, 45 pixels out.
    static Vector2 Around(float degrees) {
        const float r = degrees * 3.1415927f / 180.0f;
        // In float arithmetic the cosine of a quarter turn is not exactly 0, so these angles take
        // their coordinates from a table.
        if (std::fmod(degrees, 90.0f) == 0) {
            // Adding 4 brings negative quarters into 0 to 3: -90 gives -1 and then 3, the point
            // below the centre, while 360 gives 0.
            const int q = (static_cast<int>(degrees) / 90 % 4 + 4) % 4;
            const float dx[] = {45, 0, -45, 0}, dy[] = {0, 45, 0, -45};
            return {540 + dx[q], 1400 + dy[q]};
        }
        return {540 + 45 * std::cos(r), 1400 + 45 * std::sin(r)};
    }
    // Presses at the first angle and drags through the others.
    void Turn(const std::vector<float>& degrees) {
        Down(0, Around(degrees.front()));
        for (size_t i = 1; i < degrees.size(); ++i) Move(0, Around(degrees[i]));
        Up(0, Around(degrees.back()));
    }
    float Z() const { return T("Dial")->localEulerAngles().z; }
    // The fixture's dial made again with these fields, set before it wakes.
    void MakeDial(std::array<std::int32_t, 2> range, LevelLogicMouseDragRotation::Direction direction, float start) {
        // Destroyed at once and not at the end of the frame, so the name "Dial" leads to the new
        // object alone.
        engine::DestroyImmediate(Find("Dial"));
        GameObject* go = GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Dial", level->transform());
        // Kept inactive while it is built, so that the component wakes at the SetActive(true)
        // below with its fields and start angle in place.
        go->SetActive(false);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        // With both anchors in the parent's corner, the size delta is the size itself and the
        // anchored position counts from that corner.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({100, 100});
        rt->SetAnchoredPosition({540, 1400});
        rt->SetLocalEulerAngles({0, 0, start});
        // The image gives the raycaster something to hit, so that a press can reach the dial.
        go->AddComponent<engine::Image>();
        auto* dial = go->AddComponent<LevelLogicMouseDragRotation>();
        dial->range = range;
        dial->direction = direction;
        // Without the revert, the angle reached is still there to read after the release.
        dial->revertRotation = false;
        dial->dragStartEvent.AddListener([] { Heard().push_back("dial start"); });
        dial->dragEndEvent.AddListener([] { Heard().push_back("dial end"); });
        go->SetActive(true);
    }
};

TEST_F(LevelLogicDialTest, TheDialTurnsWithinItsArcAndLosesTheTurningItDrops) {
    struct Case {
        const char* name;
        std::array<std::int32_t, 2> range;
        LevelLogicMouseDragRotation::Direction direction;
        float start;
        // The differences between neighbours are the turns. The step from 170 to 190 crosses the
        // left horizontal, where the pointer's angle jumps from 180 to -180, and must count as 20
        // and not as -340.
        std::vector<float> pointer;
        float expected;
    };
    using D = LevelLogicMouseDragRotation::Direction;
    // The turning of one event is taken whole or dropped whole. Past the arc's end: 20 is taken,
    // 20 more would reach 40 and is dropped, then 10 back leaves 10. Clockwise only: the two turns
    // of 30 are dropped and the two of -20 give -40, which is 320. From 300, a turn of 90 reaches
    // 390, which is 30, the arc's own end; from 60, a turn of -90 would reach 330 and is refused.
    const Case cases[] = {
        {"inside the arc", {-30, 30}, D::ARBITRARY, 0, {0, 20}, 20},
        // Quarter turns keep the pointer's angles exact.
        {"+30 lies inside the arc", {-30, 30}, D::ARBITRARY, 300, {0, 90}, 30},
        {"-30 (330) lies outside it", {-30, 30}, D::ARBITRARY, 60, {0, -90}, 60},
        {"past the arc's end it stops; dropped turning is lost", {-30, 30}, D::ARBITRARY, 0, {0, 20, 40, 30}, 10},
        {"the full circle with (0, 0), across the left horizontal",
         {0, 0},
         D::ARBITRARY,
         0,
         {0, 60, 120, 170, 190, 240, 300, 350, 370},
         10},
        {"clockwise only: counterclockwise turning is dropped", {0, 0}, D::CLOCKWISE, 0, {0, 30, 60, 40, 20}, 320},
        {"counterclockwise only", {0, 0}, D::COUNTERCLOCKWISE, 0, {0, -30, 20}, 50},
        {"outside its arc it stays put", {-30, 30}, D::ARBITRARY, 90, {0, 15, 30}, 90},
        {"unless one event lands it inside", {-30, 30}, D::ARBITRARY, 90, {90, 20}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset takes the old level with it, so Build has to make a new one before MakeDial
        // looks for its dial.
        engine::Engine::ResetWorld();
        Build();
        MakeDial(c.range, c.direction, c.start);
        Turn(c.pointer);
        EXPECT_NEAR(LevelLogicMouseDragRotation::Boundary(Z()), c.expected, 0.01f);
        EXPECT_EQ(Take(), (Lines{"dial start", "dial end"}));
    }
}

TEST_F(LevelLogicDialTest, TheDialKeepsTheOtherStoredAnglesAndRevertsItsOwn) {
    auto* dial = Get<LevelLogicMouseDragRotation>("Dial");
    // With x at 180, the same rotation can be written as other angle triples, so a z read back
    // from the rotation might not be 10.
    T("Dial")->SetLocalEulerAngles({180, 0, 10});
    // Set by hand to match the new angle, as this is what the release returns to.
    dial->initialRotation = 10;
    dial->revertRotation = true;
    Down(0, Around(0));
    Move(0, Around(15));
    EXPECT_NEAR(Z(), 25, 0.01f) << "from the stored 10, not from an angle read back from the rotation";
    EXPECT_EQ(T("Dial")->localEulerAngles().x, 180);
    Up(0, Around(15));
    EXPECT_EQ(T("Dial")->localEulerAngles(), (Vector3{180, 0, 10}));

    // Results lie above 0 and up to 360, so whole turns give 360 and not 0; -370 becomes -10 and
    // then 350.
    EXPECT_EQ(LevelLogicMouseDragRotation::Boundary(0), 360);
    EXPECT_EQ(LevelLogicMouseDragRotation::Boundary(-30), 330);
    EXPECT_EQ(LevelLogicMouseDragRotation::Boundary(720), 360);
    EXPECT_EQ(LevelLogicMouseDragRotation::Boundary(-370), 350);
    EXPECT_EQ(LevelLogicMouseDragRotation::PointToAngle({0, 0}, {-1, 0}), 180);
    // An atan2 gives -180 degrees for a negative zero y with a negative x, so this input pins the
    // left horizontal to one sign.
    EXPECT_EQ(LevelLogicMouseDragRotation::PointToAngle({0, 0}, {-1, -0.0f}), 180) << "never -180";
    EXPECT_NEAR(LevelLogicMouseDragRotation::PointToAngle({0, 0}, {0, -1}), -90, 1e-4f);
}

}  // namespace
}  // namespace leveldrag_test
