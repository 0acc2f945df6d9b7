/*
 * Puts prepared objects to the level's checks and compares the answer each one raises. Listen adds
 * listeners that write a line per answer event; a test then calls Trigger, or raises a drag's end
 * event, and reads the line back through Answer or Take, which also removes it. Values that a
 * check converts or fixes on waking are authored while its object is inactive; what is changed
 * after activation shows whether it is read again. Some checks fall silent when disabled and
 * others still answer, so the tests settle that separately.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragProgress.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTempTriggerCheckSort.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckArea.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckAreaGroup.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckDistance.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckProgress.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckRaycast2D.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckRect.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckRotation.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerCheckScale.h"
#include "tests/game/level/LevelLogic/LevelLogicInputFixture.h"

namespace levellogic_test {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using namespace Tallmoor;

class LevelLogicChecksTest : public LevelLogicInputTest {
protected:
    // The check's answers as "success" / "failure" / "outside", with the judged object's
    // name when the event carries one.
    template <class C>
    C* Listen(C* check, const std::string& prefix = "") {
        NoteAnswer(check->successEvent, prefix + "success");
        NoteAnswer(check->failureEvent, prefix + "failure");
        // Tested at compile time: a check without an `outsideEvent` simply gets no listener for
        // it, so one Listen serves both kinds.
        if constexpr (requires { check->outsideEvent; }) NoteAnswer(check->outsideEvent, prefix + "outside");
        return check;
    }
    // The event's type picks the overload: a plain event notes the bare line, and one that carries
    // a transform adds the object's name, as in "success A".
    void NoteAnswer(engine::InspectorEvent<>& e, const std::string& line) { Note(e, line); }
    void NoteAnswer(engine::InspectorEvent<Transform*>& e, const std::string& line) {
        e.AddListener([this, line](Transform* t) { journal.push_back(line + " " + t->gameObject()->name()); });
    }
    // Under an inactive `parent` the check does not wake yet, so a test can still set its fields
    // before activating the parent. Without one it is live at once, and fields set afterwards must
    // be ones the check reads when triggered or at its start step.
    template <class C>
    C* Check(const std::string& name = "Check", Vector2 at = CENTRE, Transform* parent = nullptr) {
        return Listen(MakeRect(name, at, {200, 200}, parent)->template AddComponent<C>());
    }
    GameObject* Thing(const std::string& name, Vector3 at) {
        GameObject* go = MakeRect(name, {at.x, at.y}, {10, 10});
        // MakeRect is given x and y only; this sets the depth as well, which the area check
        // compares.
        go->transform()->SetPosition(at);
        return go;
    }
    // The one answer since the last call, "" for none.
    std::string Answer() {
        const Lines got = Take();
        // A check must answer once per question, so a doubled event fails here even when its text
        // is the expected one.
        EXPECT_LE(got.size(), 1u);
        return got.empty() ? "" : got.front();
    }
};

TEST_F(LevelLogicChecksTest, SortComparesWorldCoordinatesInListOrder) {
    struct Case {
        std::vector<float> xs;
        const char* answer;
    };
    // Equal neighbours count as sorted, so 10, 10, 20 succeeds, while 10, 30, 20 fails on its last
    // pair. An empty list or a single object has no pair that could be out of order and succeeds.
    const Case cases[] = {
        {{10, 10, 20}, "success"}, {{10, 30, 20}, "failure"}, {{}, "success"}, {{-5}, "success"}, {{3, 2}, "failure"}};
    auto* sort = Check<LevelLogicTempTriggerCheckSort>();
    for (const Case& c : cases) {
        sort->objects.clear();
        for (float x : c.xs) sort->objects.emplace_back(Thing("o", {x, 0, 0})->transform());
        sort->Trigger();
        EXPECT_EQ(Answer(), c.answer) << c.xs.size() << " objects";
    }
    sort->axis = LevelLogicTempTriggerCheckSort::Axis::Y;
    // On X this pair reads 50, 0 and would fail; on Y it reads 1, 2. The success therefore shows
    // that the axis is followed.
    sort->objects = {engine::Ref<Transform>(Thing("a", {50, 1, 0})->transform()),
                     engine::Ref<Transform>(Thing("b", {0, 2, 0})->transform())};
    sort->Trigger();
    EXPECT_EQ(Answer(), "success") << "on Y";

    // Disabled and given a missing entry together: the warning shows that Trigger still ran, so
    // the silence is due to the entry and not to the disabling.
    sort->SetEnabled(false);
    sort->objects.emplace_back(nullptr);
    sort->Trigger();
    EXPECT_EQ(Answer(), "") << "a missing entry: no answer, even though not gated";
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

TEST_F(LevelLogicChecksTest, AnAreaJudgesWantedObjectsOnItsPlaneInsideItsBox) {
    auto* area = Check<LevelLogicTriggerCheckArea>();
    area->size = {100, 100};
    GameObject* a = Thing("A", {590, 1010, 0});
    GameObject* b = Thing("B", {540, 960, 0});
    area->targetObjects = {engine::Ref<GameObject>(a)};
    // Lets the start step run with the size already set, before the first question.
    Frames(1);

    struct Case {
        GameObject* target;
        Vector3 at;
        const char* answer;
    };
    // The box of 100 x 100 around (540, 960) spans 490 to 590 in x and 910 to 1010 in y, so 590 is
    // in and 591 is out. Place is judged before identity: B inside is a "failure" because it is
    // not wanted, but B at 700 is only "outside".
    const Case cases[] = {
        {a, {590, 1010, 0}, "success A"},  // on the corner: inclusive
        {a, {590, 1010, 1}, "outside A"},  // another plane
        {a, {591, 960, 0}, "outside A"},  {b, {540, 960, 0}, "failure B"}, {b, {700, 960, 0}, "outside B"},
    };
    for (const Case& c : cases) {
        c.target->transform()->SetPosition(c.at);
        area->Trigger(c.target->transform());
        EXPECT_EQ(Answer(), c.answer);
    }
    area->Trigger(area->transform());
    // B still stands at x = 700 from the last case and would be answered with "outside" if it were
    // judged, so the silence comes from its being inactive.
    b->SetActive(false);
    area->Trigger(b->transform());
    EXPECT_EQ(Answer(), "") << "its own object and inactive objects are not judged";
    area->SetEnabled(false);
    area->Trigger(a->transform());
    EXPECT_EQ(Answer(), "") << "gated";
    area->SetEnabled(true);

    // With this flag a success deactivates both the area's object and the judged one, so nothing
    // can be asked of the pair afterwards; hence its place at the end.
    area->disableToTargetAndSelf = true;
    a->transform()->SetPosition({540, 960, 0});
    EXPECT_TRUE(area->TriggerResult(a->transform()));
    EXPECT_EQ(Answer(), "success A");
    EXPECT_FALSE(area->gameObject()->activeSelf());
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(LevelLogicChecksTest, AnAreaBoxSitsAtItsOffsetFromTheRectangleCentreInScreenPixels) {
    GameObject* board = MakeRect("Board", CENTRE, {1080, 1920});
    board->transform()->SetLocalScale({2, 2, 1});
    board->SetActive(false);
    auto* area = Check<LevelLogicTriggerCheckArea>("Check", CENTRE, board->transform());
    auto* rt = static_cast<engine::RectTransform*>(area->transform());
    rt->SetPivot({0, 0});  // the rectangle's centre lies 100 local units right and up
    area->offset = {50, 0};
    area->size = {20, 20};
    board->SetActive(true);
    Frames(1);
    // x is (50 + 100) x 2 = 300 and y is (0 + 100) x 2 = 200; the size becomes 20 x 2 = 40. The
    // results replace the authored values in the same fields, so these hold local units before
    // waking and pixels afterwards.
    EXPECT_EQ(area->offset, Vector2(300, 200)) << "(offset + centre) x scale";
    EXPECT_EQ(area->size, Vector2(40, 40));
    const Vector3 own = area->transform()->position();
    // Half the scaled size is 20, so this puts T exactly on the lower right corner of the box,
    // which still counts as inside.
    GameObject* t = Thing("T", own + Vector3(300, 200, 0) + Vector3(20, -20, 0));
    area->Trigger(t->transform());
    EXPECT_EQ(Answer(), "success T");

    // Without a rectangle: one warning at the start step, no answers.
    GameObject* plain = GameObject::Create("Plain");
    auto* bare = Listen(plain->AddComponent<LevelLogicTriggerCheckArea>());
    Frames(1);
    bare->Trigger(t->transform());
    bare->Trigger(t->transform());
    EXPECT_EQ(Answer(), "");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

TEST_F(LevelLogicChecksTest, AnAreaGroupAsksItsAreasInHierarchyOrder) {
    auto* group =
        Listen(MakeRect("Group", CENTRE, {10, 10})->AddComponent<LevelLogicTriggerCheckAreaGroup>(), "group ");
    auto* first = Listen(
        MakeRect("First", {200, 300}, {100, 100}, group->transform())->AddComponent<LevelLogicTriggerCheckArea>(),
        "first ");
    auto* second =
        Listen(MakeRect("Second", CENTRE, {100, 100}, group->transform())->AddComponent<LevelLogicTriggerCheckArea>(),
               "second ");
    auto* third =
        Listen(MakeRect("Third", CENTRE, {100, 100}, group->transform())->AddComponent<LevelLogicTriggerCheckArea>(),
               "third ");
    for (auto* a : {first, second, third}) a->size = {100, 100};
    Frames(1);
    // T lies in Second and Third, but not in First, which sits at (200, 300). None of the areas
    // names wanted objects, and then whatever is inside succeeds.
    GameObject* t = Thing("T", {540, 960, 0});

    group->Trigger(t->transform());
    EXPECT_EQ(Take(), Lines({"first outside T", "second success T", "third success T", "group success T"}))
        << "every area is asked";
    // The round now ends at the first success, so Third is not asked. First's "outside" does not
    // end it.
    group->successBreak = true;
    group->Trigger(t->transform());
    EXPECT_EQ(Take(), Lines({"first outside T", "second success T", "group success T"}));
    // Only First is left to answer, and it does not contain T. Without a success from some area
    // the group's own answer is a failure.
    second->SetEnabled(false);
    third->gameObject()->SetActive(false);
    group->Trigger(t->transform());
    EXPECT_EQ(Take(), Lines({"first outside T", "group failure T"})) << "disabled and inactive areas give nothing";
    GameObject* lone = MakeRect("Lone", CENTRE, {10, 10});
    auto* empty = Listen(lone->AddComponent<LevelLogicTriggerCheckAreaGroup>());
    empty->Trigger(t->transform());
    EXPECT_EQ(Take(), Lines({"failure T"})) << "a group without areas";
    // The one warning counted below belongs to this null; a group without areas answers "failure"
    // without a warning.
    empty->Trigger(nullptr);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

TEST_F(LevelLogicChecksTest, DistanceFromTheReferencePointInScaledUnits) {
    GameObject* board = MakeRect("Board", CENTRE, {1080, 1920});
    board->transform()->SetLocalScale({2, 2, 1});
    board->SetActive(false);
    auto* own = Check<LevelLogicTriggerCheckDistance>("Own", CENTRE, board->transform());
    // The pair is a minimum and a maximum, and -1 leaves its side open: Own may be at most 50
    // units away, and Other, further down, must be at least 10 away.
    own->distance = {-1, 50};
    auto* other = Check<LevelLogicTriggerCheckDistance>("Other", CENTRE, board->transform());
    GameObject* marker = Thing("Marker", {100, 100, 0});
    other->target = engine::Ref<Transform>(marker->transform());
    other->distance = {10, -1};
    board->SetActive(true);
    // Waking multiplies the bound by the board's scale, 50 x 2 = 100, but keeps the -1, which
    // marks an open side and is not a length.
    EXPECT_EQ(own->distance, Vector2(-1, 100));
    EXPECT_EQ(other->targetPosition(), Vector3(100, 100, 0));

    struct Case {
        float moved;
        const char* answer;
    };
    // Own has no target, so it is measured from the place where it woke. A distance of exactly 100
    // is still allowed, 100.5 is not.
    for (const Case& c : {Case{0, "success"}, Case{100, "success"}, Case{100.5f, "failure"}}) {
        own->transform()->SetPosition({CENTRE.x, CENTRE.y + c.moved, 0});
        own->Trigger();
        EXPECT_EQ(Answer(), c.answer) << "moved " << c.moved;
    }
    // Read now, the marker would be at distance 0 and fail the minimum of 10 x 2 = 20 pixels. The
    // point kept from waking, (100, 100), is far enough away.
    marker->transform()->SetPosition(other->transform()->position());
    other->Trigger();
    EXPECT_EQ(Answer(), "success") << "the reference point was fixed at creation";
    other->transform()->SetPosition({100, 119, 0});
    other->Trigger();
    EXPECT_EQ(Answer(), "failure") << "19 of the 20 pixels needed";
    other->target = engine::Ref<Transform>(other->transform());
    other->Trigger();
    EXPECT_EQ(Answer(), "") << "measured against itself: nothing";
}

TEST_F(LevelLogicChecksTest, ProgressJudgesValuesAndEveryDragEndOfItsObject) {
    GameObject* go = MakeRect("Dial", CENTRE, {100, 100});
    // Inactive while both components are added, so the check wakes with its range set and with the
    // drag already there to listen to.
    go->SetActive(false);
    auto* drag = go->AddComponent<LevelLogicMouseDragProgress>();
    auto* check = Listen(go->AddComponent<LevelLogicTriggerCheckProgress>());
    // The -1 leaves the upper side open: 1 succeeds, 0.4 does so as the inclusive lower bound, and
    // 0.39 falls short of it.
    check->correctRange = {0.4f, -1};
    go->SetActive(true);
    struct Case {
        float value;
        const char* answer;
    };
    for (const Case& c : {Case{0.4f, "success"}, Case{1, "success"}, Case{0.39f, "failure"}}) {
        check->Trigger(c.value);
        EXPECT_EQ(Answer(), c.answer) << c.value;
    }
    drag->dragEndEvent.Invoke(0.7f);
    EXPECT_EQ(Answer(), "success") << "a drag end is judged";
    check->SetEnabled(false);
    drag->dragEndEvent.Invoke(0.7f);
    EXPECT_EQ(Answer(), "") << "gated";

    // Authored before the drag on the same object, it still hears the drag's ends.
    const auto t = engine::Template::Parse(R"({"root": {"name": "Dial", "components": [
        {"type": "Tallmoor.LevelLogicTriggerCheckProgress", "fields": {"correctRange": [0.5, 0.6]}},
        {"type": "Tallmoor.LevelLogicMouseDragProgress"}]}})",
                                           "Assets/dial.prefab");
    ASSERT_TRUE(t.has_value());
    GameObject* authored = t->Instantiate(canvas);
    Listen(authored->GetComponent<LevelLogicTriggerCheckProgress>());
    // 0.55 lies between the authored 0.5 and 0.6. Trigger is not called here, so the success can
    // only have come through the drag's event.
    authored->GetComponent<LevelLogicMouseDragProgress>()->dragEndEvent.Invoke(0.55f);
    EXPECT_EQ(Answer(), "success");

    auto* open = Listen(MakeRect("Any", CENTRE, {1, 1})->AddComponent<LevelLogicTriggerCheckProgress>());
    // Both sides are open by default, so even -1000 has no bound to fail against.
    open->Trigger(-1000);
    EXPECT_EQ(Answer(), "success") << "the default range takes every value";
}

TEST_F(LevelLogicChecksTest, ARayMustMeetTheTargetFirst) {
    const auto box = [](const std::string& name, Vector2 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider2D>()->size = {50, 50};
        return go;
    };
    // The ray starts at the origin and runs along x, through the marker at (100, 0). The 50 unit
    // boxes cover x 175 to 225 for Blocker and 275 to 325 for Target, so Blocker is met first
    // although Target lies on the same line.
    GameObject* target = box("Target", {300, 0});
    GameObject* blocker = box("Blocker", {200, 0});
    GameObject* marker = GameObject::Create("Marker");
    marker->transform()->SetPosition({100, 0, 0});
    GameObject* go = GameObject::Create("Ray");
    go->SetActive(false);
    auto* ray = Listen(go->AddComponent<LevelLogicTriggerCheckRaycast2D>());
    ray->targetObject = engine::Ref<GameObject>(target);
    ray->direction = engine::Ref<Transform>(marker->transform());
    go->SetActive(true);

    ray->Trigger();
    EXPECT_EQ(Answer(), "failure") << "another object first";
    engine::DestroyImmediate(blocker);
    // If the marker were read again, the ray would now point up and miss Target. A success
    // therefore shows both that the old direction holds and that the disabled check still answers.
    marker->transform()->SetPosition({0, 100, 0});
    ray->SetEnabled(false);
    ray->Trigger();
    EXPECT_EQ(Answer(), "success") << "the direction was fixed at creation; not gated";
    // The box now covers y 275 to 325, while the ray still runs along y = 0 and meets nothing.
    target->transform()->SetPosition({300, 300, 0});
    ray->Trigger();
    EXPECT_EQ(Answer(), "failure") << "nothing hit";

    GameObject* blind = GameObject::Create("Blind");
    auto* noDirection = Listen(blind->AddComponent<LevelLogicTriggerCheckRaycast2D>());
    noDirection->Trigger();
    EXPECT_EQ(Answer(), "");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

TEST_F(LevelLogicChecksTest, ARectangleIsJudgedByItsSizeDeltaPerBoundedSide) {
    struct Case {
        std::array<std::int32_t, 2> min, max;
        Vector2 size;
        const char* answer;
    };
    // A -1 leaves its side open, and the other bounds are inclusive: a height of 199 fails a
    // minimum of 200, and 200 passes. Zero is a real bound, so with all four at 0 the size (0, 0)
    // fits exactly. With every side open a negative width passes as well.
    const Case cases[] = {
        {{-1, 200}, {-1, -1}, {10, 199}, "failure"},   {{-1, 200}, {-1, -1}, {999, 200}, "success"},
        {{-1, -1}, {100, -1}, {100, 5000}, "success"}, {{-1, -1}, {100, -1}, {100.5f, 0}, "failure"},
        {{0, 0}, {0, 0}, {0, 0}, "success"},           {{-1, -1}, {-1, -1}, {-50, 1e6f}, "success"},
    };
    auto* check = Check<LevelLogicTriggerCheckRect>();
    auto* judged = static_cast<engine::RectTransform*>(Thing("R", {0, 0, 0})->transform());
    for (const Case& c : cases) {
        check->min = c.min;
        check->max = c.max;
        judged->SetSizeDelta(c.size);
        check->Trigger(judged);
        EXPECT_EQ(Answer(), c.answer) << c.size.x << " x " << c.size.y;
    }
    check->Trigger(nullptr);
    EXPECT_EQ(Answer(), "");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

TEST_F(LevelLogicChecksTest, ARotationLiesOnAnArcThatMayWrapThroughZero) {
    struct Case {
        std::array<std::int32_t, 2> range;
        float angle;
        bool on;
    };
    // The arc runs upwards from the first angle to the second, both included. (-30, 30) becomes
    // 330 through 0 to 30, so 340 is on it and 329 is not. (350, 10) is the short arc over zero
    // and (10, 350) the long one that leaves zero out. (370, 740) drops its whole turns and
    // becomes 10 to 20, so 15 is on it and 21 is not.
    const Case cases[] = {
        {{-30, 30}, 340, true},  {{-30, 30}, 0, true},    {{-30, 30}, 30, true}, {{-30, 30}, 31, false},
        {{-30, 30}, 329, false}, {{350, 10}, 355, true},  {{350, 10}, 5, true},  {{350, 10}, 180, false},
        {{10, 350}, 180, true},  {{10, 350}, 0, false},   {{0, 0}, 0, true},     {{0, 0}, 1, false},
        {{370, 740}, 15, true},  {{370, 740}, 21, false},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Dial");
        // The range is brought into one turn on waking and written back to the field, so each case
        // sets it on a new object that is still inactive.
        go->SetActive(false);
        auto* check = Listen(go->AddComponent<LevelLogicTriggerCheckRotation>());
        check->range = c.range;
        go->SetActive(true);
        go->transform()->SetLocalEulerAngles({0, 0, c.angle});
        check->Trigger();
        EXPECT_EQ(Answer(), c.on ? "success" : "failure")
            << c.angle << " on (" << c.range[0] << ", " << c.range[1] << ")";
    }
    GameObject* go = GameObject::Create("Dial");
    go->SetActive(false);
    auto* check = go->AddComponent<LevelLogicTriggerCheckRotation>();
    check->range = {-30, 30};
    go->SetActive(true);
    EXPECT_EQ(check->range, (std::array<std::int32_t, 2>{330, 30}));
    // From 330 up to 360 and on to 30 is 30 + 30 = 60 degrees; the plain difference of the two
    // bounds would be -300.
    EXPECT_EQ(check->rangeDifference(), 60.0f);
    EXPECT_EQ(check->target.Get(), go->transform()) << "its own object when left empty";
    // Whole turns drop out, and the result is 0 and not 360 for an exact multiple: -720 is two
    // turns back, while -1 comes round to 359.
    EXPECT_EQ(LevelLogicTriggerCheckRotation::Boundary(-720), 0.0f);
    EXPECT_EQ(LevelLogicTriggerCheckRotation::Boundary(-1), 359.0f);
}

TEST_F(LevelLogicChecksTest, AScaleIsJudgedOnItsAxis) {
    auto* check = Check<LevelLogicTriggerCheckScale>();
    check->range = {0.5f, 1.5f};
    GameObject* t = Thing("T", {0, 0, 0});
    struct Case {
        LevelLogicTriggerCheckScale::Axis axis;
        Vector3 scale;
        const char* answer;
    };
    using Axis = LevelLogicTriggerCheckScale::Axis;
    // The rows that succeed carry 9 on the other two axes, far outside 0.5 to 1.5, so only the
    // chosen axis can have been judged. They also sit exactly on a bound, 1.5 and 0.5, which shows
    // that both ends are included.
    const Case cases[] = {{Axis::X, {1.5f, 9, 9}, "success"},
                          {Axis::X, {1.6f, 1, 1}, "failure"},
                          {Axis::Y, {9, 0.5f, 9}, "success"},
                          {Axis::Z, {1, 1, 0.49f}, "failure"}};
    for (const Case& c : cases) {
        check->axis = c.axis;
        t->transform()->SetLocalScale(c.scale);
        check->Trigger(t->transform());
        EXPECT_EQ(Answer(), c.answer);
    }
    EXPECT_EQ(LevelLogicTriggerCheckScale().axis, Axis::Z) << "Z unless authored";
}

}  // namespace
}  // namespace levellogic_test
