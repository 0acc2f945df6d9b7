/*
 * Drives the move, turn, scale and reorder triggers of one prefab level and checks where their
 * targets end up, when, and which events they raise. Each test triggers a component, steps frames
 * of a chosen length, then reads transforms, the log and a journal in which finished moves leave a
 * line. Journal looks at those lines, while TakeJournal also empties them, so a later check sees
 * just what is new. Tests that run a table of cases load the prefab again for each case and must
 * then fetch their components again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerMove.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerMoveRotation.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerMoveTop.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerSetLocation.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerSetRotation.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerSetScale.h"
#include "tests/game/level/LevelLogic/LevelInputFixture.h"

namespace levellogic_test {
namespace {

using engine::LogType;
using engine::Time;
using engine::Vector3;
using namespace Tallmoor;

// Length of one fixed step in seconds. The expected numbers follow from it: 500 px/s gives 10 px a
// step and 360 degrees a second gives 7.2 degrees.
constexpr float FIXED = 0.02f;

// Compares axis by axis, so a failure names the coordinate that is off. The tolerance takes up the
// rounding of many added steps; jumps are compared with plain equality instead.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol) << what << " (x)";
    EXPECT_NEAR(a.y, b.y, tol) << what << " (y)";
    EXPECT_NEAR(a.z, b.z, tol) << what << " (z)";
}

class LevelLogicMovementTest : public LevelInputTest {
protected:
    // The base set-up has to come first, as Load and log belong to it. The level loaded here
    // serves the tests that do not load again; mover and dial point into it and go stale with the
    // next Load.
    void SetUp() override {
        LevelInputTest::SetUp();
        Load("LevelLogic_Moves.prefab");
        EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0u)
            << "every authored field is known";
        mover = Get<LevelLogicTriggerMove>("Mover");
        dial = Get<LevelLogicTriggerMoveRotation>("Dial");
    }
    engine::Transform* T(const std::string& path) const { return Find(path)->transform(); }
    Vector3 Pos(const std::string& path) const { return T(path)->position(); }
    // Steps frames of `dt` until the journal has a line or `limit` seconds have passed.
    float RunUntilNoted(float dt, float limit = 10) {
        // Returns the game time that passed, and 0 without running a frame if a line is already
        // waiting. The journal is left as it is, and a timeout looks like a long run, so callers
        // must still check the lines.
        const float start = Time::time();
        while (Journal().empty() && Time::time() - start < limit) Frames(1, dt);
        return Time::time() - start;
    }

    LevelLogicTriggerMove* mover = nullptr;
    LevelLogicTriggerMoveRotation* dial = nullptr;
};

TEST_F(LevelLogicMovementTest, AMoveAdvancesByFixedStepsAndArrivesExactlyWhateverTheFrameRate) {
    // The frame lengths cover one fixed step a frame, frames shorter than a step, and frames
    // longer than one. At 0.05 s a frame holds two or three steps, so the mover goes 20 or 30 px
    // at once and still has to land on the 10 px grid.
    for (const float dt : {FIXED, 1.0f / 60, 1.0f / 30, 0.05f}) {
        SCOPED_TRACE(dt);
        Load("LevelLogic_Moves.prefab");
        mover = Get<LevelLogicTriggerMove>("Mover");
        mover->Trigger(T("Goal"));  // 1000 px up at 500 px/s
        // Trigger runs the first pass itself at time zero, so the mover is still at its origin
        // when the call returns.
        EXPECT_EQ(Pos("Mover"), Vector3(100, 100, 0)) << "the first pass moves nothing";
        const float start = Time::time();
        while (Journal().empty() && Time::time() - start < 5) {
            Frames(1, dt);
            const float y = Pos("Mover").y;
            if (Journal().empty()) {
                // std::remainder measures to the nearest multiple of 10, with a sign. A height of
                // 389.999 gives -0.001, where fmod would give 9.999 and fail on mere rounding.
                EXPECT_NEAR(std::remainder(y - 100, 10.0f), 0, 1e-2f) << "10 px a fixed step: " << y;
            }
        }
        const float took = Time::time() - start;
        // 1000 px at 500 px/s is 2 s. The end may fall one fixed step to either side, and it is
        // seen only when a frame finishes, hence the extra dt: up to 2.07 s for frames of 0.05 s.
        EXPECT_GE(took, 2.0f - FIXED);
        EXPECT_LE(took, 2.0f + FIXED + dt);
        ExpectNear(Pos("Mover"), {100, 1100, 0}, "arrives on the spot");
        ExpectNear(Pos("Follower"), {100, 1300, 0}, "the follower moves by the same amounts");
        // The run goes on after the arrival to show that the event comes once and that nothing
        // moves the target afterwards.
        Frames(30, dt);
        EXPECT_EQ(TakeJournal(), Lines({"arrived"}));
        ExpectNear(Pos("Mover"), {100, 1100, 0}, "and stays");
    }
}

// The test never names Goal in a call: the target comes from the argument stored with the button's
// listener in the prefab, so this covers the whole way from a tap to the move.
TEST_F(LevelLogicMovementTest, AButtonsAuthoredListenerTriggersTheMoveWithItsTarget) {
    Tap("Go");
    RunUntilNoted(FIXED);
    EXPECT_EQ(TakeJournal(), Lines({"arrived"}));
    ExpectNear(Pos("Mover"), {100, 1100, 0}, "at Goal");
}

TEST_F(LevelLogicMovementTest, ANewTriggerRestartsFromWhereTheMoverStandsAndOnlyTheLastMoveEnds) {
    mover->Trigger(T("Goal"));
    Frames(25, FIXED);  // half a second: 250 px up
    ExpectNear(Pos("Mover"), {100, 350, 0}, "halfway");
    // The new move starts at (100, 350). The way to Side is the root of 500² + 250², about 559 px,
    // or 1.118 s. A restart from the first origin would take 1 s and fall outside the tolerance of
    // one step.
    mover->Trigger(T("Side"));
    const float took = RunUntilNoted(FIXED);
    EXPECT_EQ(TakeJournal(), Lines({"arrived"})) << "the first move raised nothing";
    EXPECT_NEAR(took, Vector3::Distance({100, 350, 0}, {600, 100, 0}) / 500, FIXED + 1e-4f);
    ExpectNear(Pos("Mover"), {600, 100, 0}, "at Side, where it stood at the trigger");
    // The follower keeps its offset of 200 px in y through both moves, including the one that was
    // cut short.
    ExpectNear(Pos("Follower"), {600, 300, 0}, "follower");
}

// These cases settle inside Trigger, so the journal and the position are checked before any frame
// runs. The expected warning counts are per case and rely on Load starting with an empty log.
TEST_F(LevelLogicMovementTest, MovesThatEndAtOnceOrNeverStart) {
    struct Case {
        const char* name;
        float speed;
        bool enabled;
        const char* target;
        Lines journal;  // right after the trigger
        Vector3 mover;
        size_t warnings;
    };
    const Case cases[] = {
        {"a target where the mover stands", 500, true, "Mover", {"arrived"}, {100, 100, 0}, 0},
        {"speed 0 jumps to the end", 0, true, "Goal", {"arrived"}, {100, 1100, 0}, 1},
        {"a negative speed jumps to the end", -5, true, "Goal", {"arrived"}, {100, 1100, 0}, 1},
        {"a disabled mover ignores it", 500, false, "Goal", {}, {100, 100, 0}, 0},
        {"no target", 500, true, nullptr, {}, {100, 100, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("LevelLogic_Moves.prefab");
        mover = Get<LevelLogicTriggerMove>("Mover");
        mover->speed = c.speed;
        // Speed and enabled state are set before the trigger, because Trigger acts on them at
        // once: a disabled mover drops the call with no warning, while a null target gives one.
        mover->SetEnabled(c.enabled);
        mover->Trigger(c.target ? T(c.target) : nullptr);
        EXPECT_EQ(TakeJournal(), c.journal);
        EXPECT_EQ(Pos("Mover"), c.mover);
        EXPECT_EQ(log.Count(LogType::Warning), c.warnings);
        // 150 steps are 3 s, longer than the 2 s of the full move, so one that had started by
        // mistake would show up by now.
        Frames(150, FIXED);
        EXPECT_EQ(Pos("Mover"), c.mover) << "nothing runs on";
        EXPECT_TRUE(Journal().empty());
    }
}

TEST_F(LevelLogicMovementTest, StopAndDeactivationEndAMoveSilently) {
    mover->Trigger(T("Goal"));
    Frames(10, FIXED);
    mover->Stop();
    Frames(150, FIXED);
    // Ten steps of 10 px take the mover from 100 to 200, and the 3 s of waiting add nothing.
    ExpectNear(Pos("Mover"), {100, 200, 0}, "stopped");

    mover->Trigger(T("Goal"));
    Frames(10, FIXED);
    // Switching the object off ends the move and switching it on again does not resume it. The
    // mover had gone from 200 to 300 and stays there.
    Find("Mover")->SetActive(false);
    Find("Mover")->SetActive(true);
    Frames(150, FIXED);
    ExpectNear(Pos("Mover"), {100, 300, 0}, "a hidden mover stops for good");
    EXPECT_TRUE(Journal().empty());
}

// For 0 to 90 at 360 degrees a second, T is 0.25 s. Steps at t = 0, 0.02 up to 0.24 are short of
// it, which makes 13, the last at 12 * 7.2 = 86.4; the next step sets 90 itself.
TEST_F(LevelLogicMovementTest, TurnsTakeTheirSenseAndLandOnTheGoalAStepAfterTheLastPartialStep) {
    struct Case {
        const char* name;
        int axis;
        float from, goal;
        Direction direction;
        float second;  // the angle after the first fixed step
        int steps;     // fixed steps with t < T (the first applies the origin)
        float last;    // the last angle short of the goal
    };
    const Case cases[] = {
        {"10 to 350 the shorter way: 20 clockwise", 2, 10, 350, Direction::RECENTLY, 2.8f, 3, 355.6f},
        {"10 to 350 counterclockwise: 340", 2, 10, 350, Direction::COUNTERCLOCKWISE, 17.2f, 48, 348.4f},
        {"350 to 10 clockwise: 340", 2, 350, 10, Direction::CLOCKWISE, 342.8f, 48, 11.6f},
        {"0 to 90: thirteen steps, the last at 86.4", 2, 0, 90, Direction::RECENTLY, 7.2f, 13, 86.4f},
        {"exactly half a turn goes counterclockwise", 2, 0, 180, Direction::RECENTLY, 7.2f, 25, 172.8f},
        {"a goal below 0 counts from 360", 2, 0, -90, Direction::RECENTLY, 352.8f, 13, 273.6f},
        {"the x angle turns, the others stay", 0, 0, 90, Direction::RECENTLY, 7.2f, 13, 86.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("LevelLogic_Moves.prefab");
        dial = Get<LevelLogicTriggerMoveRotation>("Dial");
        engine::Transform* t = T("Dial");
        // The z angle of 30 matters only in the x case, where it must survive the turn. In the z
        // cases the next line overwrites it with the start angle.
        Vector3 start{0, 0, 30};
        (c.axis == 0 ? start.x : start.z) = c.from;
        t->SetLocalEulerAngles(start);
        dial->axis = static_cast<Axis>(c.axis);
        dial->direction = c.direction;
        const auto angle = [&] { return c.axis == 0 ? t->localEulerAngles().x : t->localEulerAngles().z; };

        dial->Trigger(c.goal);
        // The first entry is read after Trigger and before a frame, so angles[i] is the angle
        // after i fixed steps. The limit of 100 in the loop ends a turn that never finishes.
        std::vector<float> angles{angle()};
        while (Journal().empty() && angles.size() < 100) {
            Frames(1, FIXED);
            angles.push_back(angle());
        }
        ASSERT_EQ(TakeJournal(), Lines({"turned"}));
        EXPECT_NEAR(angles[0], c.from, 1e-3f) << "the first pass applies the origin";
        EXPECT_NEAR(angles[1], c.second, 1e-3f);
        // One entry for each step short of the goal and one for the goal. It asserts, since the
        // index size - 2 below needs this length.
        ASSERT_EQ(angles.size(), static_cast<size_t>(c.steps) + 1) << "the end comes one step after the last";
        EXPECT_NEAR(angles[angles.size() - 2], c.last, 1e-3f);
        // The goal goes through Boundary first, because a goal of -90 is reached from 360
        // downwards, with 273.6 as the last angle before it.
        EXPECT_NEAR(angles.back(), LevelLogicTriggerMoveRotation::Boundary(c.goal), 1e-4f) << "it lands on the goal";
        if (c.axis == 0) ExpectNear(t->localEulerAngles(), {90, 0, 30}, "the other two angles are kept");
    }
}

TEST_F(LevelLogicMovementTest, TurnsThatEndAtOnceStopOrRestart) {
    engine::Transform* t = T("Dial");
    t->SetLocalEulerAngles({0, 0, 45});
    // 405 is 45 plus a full turn, so there is nothing left to turn.
    dial->Trigger(405);
    EXPECT_EQ(TakeJournal(), Lines({"turned"})) << "the goal is where it stands: ends inside the trigger";

    dial->speed = 0;
    dial->Trigger(100);
    EXPECT_EQ(TakeJournal(), Lines({"turned"}));
    EXPECT_FLOAT_EQ(t->localEulerAngles().z, 100) << "speed 0 jumps to the end";
    EXPECT_EQ(log.Count(LogType::Warning), 1u);

    dial->speed = 360;
    // From 100 towards 190, five steps of 7.2 reach 136. The second trigger goes down towards 0,
    // as 136 is shorter than 224, and five more steps come back to 100, where Stop holds it.
    dial->Trigger(190);
    Frames(5, FIXED);
    dial->Trigger(0);  // from 136 back the shorter way
    Frames(5, FIXED);
    dial->Stop();
    Frames(50, FIXED);
    EXPECT_NEAR(t->localEulerAngles().z, 100, 1e-3f);
    EXPECT_TRUE(Journal().empty()) << "neither the replaced turn nor the stopped one ends";

    dial->SetEnabled(false);
    dial->Trigger(0);
    Frames(50, FIXED);
    EXPECT_NEAR(t->localEulerAngles().z, 100, 1e-3f) << "gated";
}

TEST_F(LevelLogicMovementTest, MoveTopBringsATargetToTheFrontButNeverInsideItself) {
    auto* top = Get<LevelLogicTriggerMoveTop>("Stack");
    engine::Transform* stack = T("Stack");
    engine::Transform* side = T("Side");
    const Vector3 sidePosition = side->position();
    top->Trigger(side);
    EXPECT_EQ(side->parent(), stack);
    EXPECT_EQ(side->GetSiblingIndex(), stack->childCount() - 1);
    // The world position is kept when the parent changes, so only the drawing order differs.
    EXPECT_EQ(side->position(), sidePosition) << "it stays where it stood";

    engine::Transform* a = T("Stack/A");
    top->Trigger(a);
    EXPECT_EQ(a->GetSiblingIndex(), stack->childCount() - 1) << "a child already there moves last";

    // Stack cannot go under itself, and the level's root cannot go under Stack, which it contains.
    // Either would close a loop in the hierarchy, so the parent must be unchanged and each try
    // logs one warning.
    for (const char* name : {"Stack", ""}) {
        engine::Transform* target = *name ? T(name) : level->transform();
        engine::Transform* before = target->parent();
        top->Trigger(target);
        EXPECT_EQ(target->parent(), before) << name;
        EXPECT_TRUE(log.Contains(std::string("禁止套娃: ") + target->gameObject()->name())) << name;
    }
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_EQ(log.Count(LogType::Error), 0u) << "refused before the hierarchy is asked";

    // With A as the parent, Inner is already its child. The refusal covers the parent and what
    // lies above it, not what lies below.
    top->parent = a;
    top->Trigger(T("Stack/A/Inner"));
    EXPECT_EQ(log.Count(LogType::Warning), 2u) << "a child of the parent may go on top";
}

TEST_F(LevelLogicMovementTest, InstantActionsPlaceTurnAndScaleTheirTargets) {
    engine::GameObject* spot = Find("Spot");
    engine::Transform* side = T("Side");
    spot->GetComponent<LevelLogicTriggerSetLocation>()->Trigger(side);
    EXPECT_EQ(side->position(), Pos("Spot"));

    // Unlike the other two actions, this one turns its own object and takes the angle as its
    // argument. The value is stored as given, -45 and not 315.
    spot->GetComponent<LevelLogicTriggerSetRotation>()->Trigger(-45);
    EXPECT_EQ(spot->transform()->localEulerAngles(), Vector3(10, 20, -45)) << "only z, the stored angles kept";

    auto* scale = spot->GetComponent<LevelLogicTriggerSetScale>();
    scale->Trigger(side);
    EXPECT_EQ(side->localScale(), Vector3(2, 2, 2));
    // A single number sets x and y and leaves z at 1, so the authored (2, 2, 2) becomes (3, 3, 1).
    scale->SetScaleToTrigger(3);
    scale->Trigger(side);
    EXPECT_EQ(side->localScale(), Vector3(3, 3, 1));

    // An inactive object still carries out the instant scale, unlike the mover and the dial, which
    // ignore a trigger while disabled.
    spot->SetActive(false);
    scale->SetScaleToTrigger(2);
    scale->Trigger(side);
    EXPECT_EQ(side->localScale(), Vector3(2, 2, 1)) << "not gated";
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
}

TEST_F(LevelLogicMovementTest, AScaleGrowsByTheDifferenceOfLengthsAndEndsExactly) {
    struct Case {
        const char* name;
        Vector3 from, to;
        float speed;
        float seconds;  // until the scale is set exactly
        size_t warnings;
    };
    const Case cases[] = {
        {"(1,1,1) to (2,2,2) at 1: about 1.73 s", {1, 1, 1}, {2, 2, 2}, 1, 1.7320508f, 0},
        {"equal lengths change at once", {1, 2, 1}, {2, 1, 1}, 1, 0, 0},
        {"speed 0 jumps to the end", {1, 1, 1}, {2, 2, 2}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("LevelLogic_Moves.prefab");
        auto* scale = Get<LevelLogicTriggerSetScale>("Spot");
        engine::Transform* side = T("Side");
        side->SetLocalScale(c.from);
        scale->scale = c.to;
        scale->speed = c.speed;
        scale->MoveTrigger(side);
        EXPECT_EQ(log.Count(LogType::Warning), c.warnings);
        float waited = 0;
        while (side->localScale() != c.to && waited < 5) {
            Frames(1, FIXED);
            waited += FIXED;
            // Checks growth only before the last step. With seconds at 0 the condition is never
            // true, which also keeps the divisions below from dividing by zero.
            if (waited < c.seconds - FIXED) {
                const float k = (waited - FIXED / 2) / c.seconds;  // lags at most one step
                // A lower bound for steady growth. After 1 s of 1.732 s, k is about 0.572 and the
                // allowance 0.023, so x must be above 1.548; a scale that waited and then jumped
                // would fail.
                EXPECT_GT(side->localScale().x, c.from.x + (c.to.x - c.from.x) * (k - FIXED * 2 / c.seconds));
            }
        }
        EXPECT_NEAR(waited, c.seconds, FIXED + 1e-4f);
        EXPECT_EQ(side->localScale(), c.to) << "ends exactly";
    }
}

}  // namespace
}  // namespace levellogic_test
