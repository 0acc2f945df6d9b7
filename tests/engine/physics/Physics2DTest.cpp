// The 2D physics as scripts and templates see it: stepping on the fixed step, the two-way
// pose sync, contact handlers, queries and presses on colliders.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact2DHandlers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/support/WorldTest.h"

namespace physics2d_test {
namespace {

using namespace engine;
using Lines = std::vector<std::string>;

// One log for all probes, so the tests can compare the order of events across objects and not just
// within one. It is static and outlives a test, which is why SetUp empties it.
Lines& Heard() {
    static Lines lines;
    return lines;
}

// Writes every contact and press its object hears as "Object:Kind(other)".
class ContactProbe : public MonoBehaviour, public ITrigger2DHandler, public ICollision2DHandler, public IMouseHandler {
    ENGINE_OBJECT(ContactProbe, MonoBehaviour)
public:
    // Runs after the line is written; may destroy or deactivate things.
    std::function<void(const std::string& kind, Collider2D* other)> hook;

    // All handlers end in Note. Contacts pass the other collider and give lines such as
    // "Area:TriggerEnter(Piece)"; presses pass null and give "Button:MouseDown" without brackets.
    void OnTriggerEnter2D(Collider2D* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay2D(Collider2D* o) override { Note("TriggerStay", o); }
    void OnTriggerExit2D(Collider2D* o) override { Note("TriggerExit", o); }
    void OnCollisionEnter2D(const Collision2D& c) override { Note("CollisionEnter", c.collider); }
    void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c.collider); }
    void OnMouseDown() override { Note("MouseDown", nullptr); }
    void OnMouseUp() override { Note("MouseUp", nullptr); }

private:
    // The other object's name is read before the hook runs, because the hook may destroy that
    // object. Events the hook sets off call Note again from inside, so their lines follow this
    // one.
    void Note(const std::string& kind, Collider2D* other) {
        Heard().push_back(gameObject()->name() + ":" + kind + (other ? "(" + other->gameObject()->name() + ")" : ""));
        if (hook) hook(kind, other);
    }
};
ENGINE_REGISTER(ContactProbe, "Test.ContactProbe")

class Physics2DTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Heard().clear();
    }
    // One fixed step per frame.
    void Steps(int n) { Frames(n, Time::fixedDeltaTime()); }

    // Makes a box centred on the given position, in pixels: at x 100 with width 20 it reaches from
    // 90 to 110. Without a call to Body it has no rigidbody and counts as static.
    static GameObject* Box(const std::string& name, Vector2 at, Vector2 size, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }
    static Rigidbody2D* Body(GameObject* go, RigidbodyType2D type) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->bodyType = type;
        return rb;
    }
    static ContactProbe* Probe(GameObject* go) { return go->AddComponent<ContactProbe>(); }
    // Empties the log as it returns it, so each call gives only the lines heard since the one
    // before. An expectation of no lines therefore speaks of the last few steps alone.
    static Lines Take() {
        Lines out;
        out.swap(Heard());
        return out;
    }
};

TEST_F(Physics2DTest, ATemplatedBodyFallsTheDistanceOfItsFixedSteps) {
    const auto t = Template::Parse(R"({"root": {"id": 1, "name": "Crate",
        "transform": {"fields": {"localPosition": [300, 1500, 0]}},
        "components": [
          {"id": 2, "type": "engine.Rigidbody2D", "fields": {"gravityScale": 1, "mass": 2}},
          {"id": 3, "type": "engine.BoxCollider2D", "fields": {"size": [50, 50]}}]}})",
                                   "Assets/crate.prefab");
    ASSERT_TRUE(t.has_value());
    GameObject* crate = t->Instantiate();
    EXPECT_EQ(log.Count(LogType::Warning), 0u);

    // Box2D's integration: v_n = n g dt, y_N = y_0 + g dt² N(N+1)/2, in pixels.
    const int n = 50;
    // With dt 0.02 the fall is 981 * 0.0004 * 50 * 51 / 2 = 500.31 pixels, so the crate ends near
    // 999.69. The textbook g t² / 2 would give 490.5; the tolerance of 0.05 tells the two apart.
    const float dt = Time::fixedDeltaTime();
    const float g = Physics2D::gravity().y;
    EXPECT_FLOAT_EQ(g, -981.0f) << "9.81 m/s² at 100 pixels per metre";
    Frames(n / 2, 2 * dt);  // two fixed steps a frame: the step count is what counts
    const float expected = 1500 + g * dt * dt * n * (n + 1) / 2;
    EXPECT_NEAR(crate->transform()->position().y, expected, 0.05f);
    EXPECT_NEAR(crate->transform()->position().x, 300, 1e-3f);
    EXPECT_NEAR(crate->GetComponent<Rigidbody2D>()->velocity().y, g * dt * n, 0.05f);

    // The time scale is static state, not part of the world, so it is set back to 1 once the crate
    // has been seen to stand still. The height is compared exactly, since without a step nothing
    // may write it.
    Time::SetTimeScale(0);
    const float still = crate->transform()->position().y;
    Frames(10, 0.02f);
    EXPECT_EQ(crate->transform()->position().y, still) << "no step while time stands still";
    Time::SetTimeScale(1);
}

// Gravity, and later angular drag, are switched off so that each step moves the body by velocity
// times 0.02 s and nothing else: 50 pixels a second give 1 pixel, from 100 to 101.
TEST_F(Physics2DTest, PosesSyncBothWays) {
    GameObject* go = Box("Crate", {100, 100}, {20, 20});
    Rigidbody2D* rb = Body(go, RigidbodyType2D::Dynamic);
    rb->gravityScale = 0;
    rb->SetVelocity({50, 0});
    Steps(1);
    EXPECT_NEAR(go->transform()->position().x, 101, 1e-3f) << "the step moves the transform";

    // The velocity set earlier must survive the move: the body starts from 400 and the same step
    // carries it on to 401. Had the step ignored the transform, it would end at 102.
    go->transform()->SetPosition({400, 300, 7});
    Steps(1);
    EXPECT_NEAR(go->transform()->position().x, 401, 1e-3f) << "a script's move is taken up, then stepped";
    EXPECT_NEAR(go->transform()->position().y, 300, 1e-3f);
    EXPECT_EQ(go->transform()->position().z, 7) << "depth is the transform's own";

    // 90 degrees a second for 0.02 s is 1.8 degrees. The tilts of 10 and 20 about x and y have no
    // counterpart in 2D, so the write-back must leave them exactly as set.
    rb->angularDrag = 0;
    rb->SetAngularVelocity(90);
    go->transform()->SetLocalEulerAngles({10, 20, 0});
    Steps(1);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 1.8f, 1e-3f);
    EXPECT_EQ(go->transform()->localEulerAngles().x, 10) << "only the angle about z is written";
    EXPECT_EQ(go->transform()->localEulerAngles().y, 20);
}

TEST_F(Physics2DTest, TheLastMovePositionOfAFrameWins) {
    Rigidbody2D* rb = Body(Box("Slider", {0, 0}, {10, 10}), RigidbodyType2D::Kinematic);
    Steps(1);
    // The second target replaces the first; they are not added, which would give 530. The body
    // reaches the target within one step, and on the next step, with no new target, it stays put
    // with velocity 0.
    rb->MovePosition({500, 0});
    rb->MovePosition({30, 40});
    rb->AddForce({1000, 0});  // no effect on a kinematic body
    Steps(1);
    EXPECT_NEAR(rb->transform()->position().x, 30, 1e-3f);
    EXPECT_NEAR(rb->transform()->position().y, 40, 1e-3f);
    Steps(1);
    EXPECT_NEAR(rb->transform()->position().x, 30, 1e-3f) << "a move lasts one step";
    EXPECT_NEAR(rb->velocity().x, 0, 1e-3f);

    // Placed 500 pixels away from Slider so that the two cannot touch and only the forces change
    // its velocity.
    Rigidbody2D* pushed = Body(Box("Pushed", {0, 500}, {10, 10}), RigidbodyType2D::Dynamic);
    pushed->gravityScale = 0;
    // Two forces of 100 make 200, which on a mass of 1 gives 200 * 0.02 = 4 pixels a second. If
    // the forces were kept after the step, the second step would show 8.
    pushed->AddForce({100, 0});
    pushed->AddForce({100, 0});
    Steps(1);
    // a = F / m = 200 px/s² for one step of 0.02 s.
    EXPECT_NEAR(pushed->velocity().x, 4, 1e-3f) << "forces of a frame add up";
    Steps(1);
    EXPECT_NEAR(pushed->velocity().x, 4, 1e-3f) << "and are spent by the step";
}

TEST_F(Physics2DTest, SolidContactsEnterStayAndExitOnBothSides) {
    // The floor's top is at y 10 and the ball's underside at 60 - 20 = 40, a gap of 30 pixels.
    // That leaves the first step without contact.
    GameObject* floor = Box("Floor", {0, 0}, {400, 20});
    Probe(floor);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 60});
    ball->AddComponent<CircleCollider2D>()->radius = 20;
    Body(ball, RigidbodyType2D::Dynamic);
    ContactProbe* probe = Probe(ball);
    probe->SetEnabled(false);  // contacts reach disabled handlers too

    Steps(1);
    EXPECT_EQ(Take(), Lines{}) << "still apart";
    // Stops at the first line heard, so the stays counted below start right after the enter. By
    // the fall formula 12 steps cover about 30.6 pixels, enough for the gap; the limit of 20 keeps
    // a missing contact from looping for ever.
    for (int i = 0; i < 20 && Heard().empty(); ++i) Steps(1);
    EXPECT_EQ(Take(), (Lines{"Floor:CollisionEnter(Ball)", "Ball:CollisionEnter(Floor)"}));
    Steps(2);
    // A stay is heard once per step on each side, so two steps give four lines, with Floor's first
    // in each pair.
    EXPECT_EQ(Take(), (Lines{"Floor:CollisionStay(Ball)", "Ball:CollisionStay(Floor)", "Floor:CollisionStay(Ball)",
                             "Ball:CollisionStay(Floor)"}));
    // Moving the transform alone breaks nothing off; the exits come from the next step, when the
    // new pose is taken up. At 300 the ball is high enough not to land again in the steps that
    // follow.
    ball->transform()->SetPosition({0, 300});
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Floor:CollisionExit(Ball)", "Ball:CollisionExit(Floor)"}));
    Steps(2);
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(Physics2DTest, TriggersNeedABodyOnOneSideAndEndWhenAColliderLeaves) {
    GameObject* area = Box("Area", {0, 0}, {100, 100}, true);
    Probe(area);
    // Wall spans x 15 to 25 and lies inside Area, so the two overlap from the start. Neither has a
    // body, and the first step must stay silent about them.
    GameObject* wall = Box("Wall", {20, 0}, {10, 10});  // static with static: nothing
    Probe(wall);
    GameObject* piece = Box("Piece", {500, 0}, {10, 10});
    Body(piece, RigidbodyType2D::Kinematic);
    Probe(piece);
    Steps(1);
    EXPECT_EQ(Take(), Lines{});

    // The first step finds the overlap and reports the enter, the second reports the stay. Piece
    // is kinematic, so it remains where it was put.
    piece->transform()->SetPosition({10, 10});  // a drag moves it in
    Steps(2);
    EXPECT_EQ(Take(), (Lines{"Area:TriggerEnter(Piece)", "Piece:TriggerEnter(Area)", "Area:TriggerStay(Piece)",
                             "Piece:TriggerStay(Area)"}));
    EXPECT_EQ(Physics2D::ContactCount(), 1) << "the trigger and the static wall never meet";

    // No step runs before the log is read: deactivating sends the exits itself, and the step after
    // it must not send them a second time.
    piece->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"Area:TriggerExit(Piece)", "Piece:TriggerExit(Area)"}))
        << "at once, while the leaving collider still exists";
    Steps(1);
    EXPECT_EQ(Take(), Lines{});
    // The contact begins anew when Piece returns, so both sides hear an enter although the
    // positions never changed.
    piece->SetActive(true);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Area:TriggerEnter(Piece)", "Piece:TriggerEnter(Area)"}));
}

TEST_F(Physics2DTest, AHandlerMayDestroyOrDeactivateObjectsInsideTheDispatch) {
    struct Case {
        const char* name;
        std::function<void(Collider2D* other)> act;
        Lines expected;  // after Area's first enter
    };
    // The expected lines differ in where the exits fall. When Piece goes at once, they come from
    // within Area's handler and Piece never hears its own enter. With Destroy, the step's
    // remaining events are delivered first and the exits come last. In each case Other must still
    // get its enter.
    const Case cases[] = {
        {"destroyed at once: both hear the exit as it goes, then nothing more of it",
         [](Collider2D* other) { DestroyImmediate(other->gameObject()); },
         {"Area:TriggerEnter(Piece)", "Area:TriggerExit(Piece)", "Piece:TriggerExit(Area)", "Area:TriggerEnter(Other)",
          "Other:TriggerEnter(Area)"}},
        {"destroyed at the frame's end: this step's events still reach it",
         [](Collider2D* other) { Destroy(other->gameObject()); },
         {"Area:TriggerEnter(Piece)", "Piece:TriggerEnter(Area)", "Area:TriggerEnter(Other)",
          "Other:TriggerEnter(Area)", "Area:TriggerExit(Piece)", "Piece:TriggerExit(Area)"}},
        {"deactivated: both sides hear the exit at once",
         [](Collider2D* other) { other->gameObject()->SetActive(false); },
         {"Area:TriggerEnter(Piece)", "Area:TriggerExit(Piece)", "Piece:TriggerExit(Area)", "Area:TriggerEnter(Other)",
          "Other:TriggerEnter(Area)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty world, since objects left from the one before would
        // overlap the new boxes and add lines of their own.
        Engine::ResetWorld();
        Heard().clear();
        GameObject* area = Box("Area", {0, 0}, {100, 100}, true);
        ContactProbe* probe = Probe(area);
        // Piece and Other lie on the same spot inside Area, so a single step brings both enters
        // into one dispatch.
        for (const char* name : {"Piece", "Other"}) {
            GameObject* go = Box(name, {0, 0}, {10, 10});
            Body(go, RigidbodyType2D::Kinematic);
            Probe(go);
        }
        bool acted = false;
        // Acts on the first enter only, which is Piece's. Without the flag Other would be removed
        // in the same way, and nothing would show that the dispatch carries on after a removal.
        probe->hook = [&](const std::string& kind, Collider2D* other) {
            if (acted || kind != "TriggerEnter") return;
            acted = true;
            c.act(other);
        };
        Steps(1);
        EXPECT_EQ(Take(), c.expected);
        // Area and Other still touch and may report stays here, so the check is only that no later
        // line names Piece.
        Steps(1);
        const Lines later = Take();
        for (const std::string& line : later) EXPECT_EQ(line.find("Piece"), std::string::npos) << line;
    }
}

TEST_F(Physics2DTest, ARayReportsTheFirstColliderItEntersNotOneItStartsIn) {
    GameObject* near = Box("Near", {100, 0}, {20, 20});
    Box("Far", {200, 0}, {20, 20});
    // Ghost spans x 45 to 55, in front of both other boxes, so each ray to the right would hit it
    // first if its layer counted. The default mask leaves that layer out.
    GameObject* ghost = Box("Ghost", {50, 0}, {10, 10}, true);
    ghost->layer = Physics2D::IGNORE_RAYCAST_LAYER;
    struct Case {
        const char* name;
        Vector2 origin, direction;
        float distance;
        const char* hit;  // none when nullptr
        float at;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Near begins at 100 - 10 = 90 and Far at 190, which gives the expected x values. A length of
    // 80 stops 10 short of Near, and a zero direction hits nothing.
    const Case cases[] = {
        {"from outside: the nearest, at its face", {0, 0}, {1, 0}, inf, "Near", 90},
        {"direction need not be unit length", {0, 0}, {5, 0}, inf, "Near", 90},
        {"from inside Near: Near is not reported", {100, 0}, {1, 0}, inf, "Far", 190},
        {"too short", {0, 0}, {1, 0}, 80, nullptr, 0},
        {"the other way", {0, 0}, {-1, 0}, inf, nullptr, 0},
        {"no direction", {0, 0}, {0, 0}, inf, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance);
        if (!c.hit) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject()->name(), c.hit);
        EXPECT_NEAR(hit.point.x, c.at, 0.05f);
        // Each hit lies on a ray along +x, so the distance is the hit's x less the origin's: 190 -
        // 100 = 90 for the ray that starts inside Near. The direction {5, 0} must also give 90, so
        // distance is in pixels and not in multiples of the direction.
        EXPECT_NEAR(hit.distance, c.at - c.origin.x, 0.05f);
    }
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, inf, Physics2D::ALL_LAYERS).collider->gameObject()->name(), "Ghost")
        << "triggers are hit; only the mask kept the ghost out";

    // Near leaves the ray's path with no step in between, so Far can be found only if the query
    // takes up the changed transform itself.
    near->transform()->SetPosition({100, 500});
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->gameObject()->name(), "Far")
        << "a query sees the transforms as they stand, without waiting for a step";
}

TEST_F(Physics2DTest, APressOnAColliderIsHeardThereAndItsReleaseToo) {
    // Button covers 75 to 125 on both axes, so the touch at (110, 90) is inside it.
    GameObject* button = Box("Button", {100, 100}, {50, 50});
    Probe(button);
    GameObject* front = Box("Front", {400, 100}, {50, 50});
    Probe(front);
    // Front and Back cover the same square. Front's z of -1 puts it nearer than Back at 0, and it
    // alone may hear the press.
    front->transform()->SetPosition({400, 100, -1});
    GameObject* back = Box("Back", {400, 100}, {50, 50});
    Probe(back);

    Input::TouchDown(0, {110, 90});
    Frames(1);
    // The finger is far outside Button when it lifts, so a release looked up by position would
    // find nothing. Each input change gets a frame of its own to be handed out.
    Input::TouchMove(0, {700, 700});
    Frames(1);
    Input::TouchUp(0, {700, 700});
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Button:MouseDown", "Button:MouseUp"})) << "the release goes where the press went";

    Input::MouseDown(0, {400, 100});
    Frames(1);
    Input::MouseUp(0, {400, 100});
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Front:MouseDown", "Front:MouseUp"})) << "the mouse too; the nearer of two";

    // Touch 0 was used before on Button. If the collider from that press were still remembered,
    // its release would turn up in the log here.
    Input::TouchDown(0, {900, 900});
    Frames(1);
    Input::TouchUp(0, {900, 900});
    Frames(1);
    EXPECT_EQ(Take(), Lines{}) << "a press on nothing";
}

TEST_F(Physics2DTest, ABodyWithoutAreaWarnsOnceAndTakesNoPart) {
    // Flat has no width and Poly's three points lie on one line, so neither encloses an area. Two
    // warnings after three steps means one per collider, not one per step.
    GameObject* flat = Box("Flat", {0, 0}, {0, 10});
    auto* poly = GameObject::Create("Poly")->AddComponent<PolygonCollider2D>();
    poly->points = {{0, 0}, {100, 0}, {200, 0}};
    Steps(3);
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    // The ray runs along y 0, straight through both outlines, and still hits nothing: a collider
    // without area has no shape to find.
    EXPECT_FALSE(Physics2D::Raycast({-50, 0}, {1, 0}));

    // A concave outline is cut up and still hit where it is solid, not in its notch.
    poly->points = {{0, 0}, {300, 0}, {300, 300}, {200, 300}, {200, 100}, {100, 100}, {100, 300}, {0, 300}};
    // Both colliders now have area and are picked up from the changed fields by the queries below,
    // with no step between.
    flat->GetComponent<BoxCollider2D>()->size = {10, 10};
    // The outline is a U: arms at x 0 to 100 and 200 to 300, joined below y 100. (50, 250) is in
    // the left arm and (150, 250) in the gap. A shape made from the convex hull would wrongly
    // contain the second point.
    EXPECT_TRUE(Physics2D::OverlapPoint({50, 250}));
    EXPECT_FALSE(Physics2D::OverlapPoint({150, 250}));
    // Falls through the gap and meets its floor at y 100. The top of the arms, at 300, would be
    // the answer if the gap were filled.
    EXPECT_EQ(Physics2D::Raycast({150, 400}, {0, -1}).point.y, 100);
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

}  // namespace
}  // namespace physics2d_test
