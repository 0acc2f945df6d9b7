/*
 * Exercises the DelayGame timer by queuing actions, stepping the game clock in frames of a chosen
 * length and comparing what ran, when and in which order. Three kinds of work are covered:
 * one-shots that run once when due, sustained actions that get the remaining time in each tick
 * until a final 0, and loops that repeat and can be stopped by tag. Delays count from the timer's
 * last tick, and due entries run from the newest to the oldest. Later tests add failing actions,
 * destroyed targets, calls from another thread and a world reset. Most step lengths are multiples
 * of a quarter second, which floats hold exactly, so times can be compared for equality.
 */
#include "game/tools/DelayGame.h"

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"
#include "tests/support/WorldTest.h"

namespace delay_game_test {

using Tallmoor::DelayGame;
using V = std::vector<std::string>;

// An empty component. It serves only as an owner for actions, one that can be destroyed while they
// are pending.
class Target : public engine::MonoBehaviour {
    ENGINE_OBJECT(Target, engine::MonoBehaviour)
};
ENGINE_REGISTER(Target, "Test.DelayGameTarget")

class DelayGameTest : public testing_support::WorldTest {
protected:
    // Asks for the timer before the first frame, so that it ticks from the start of the clock. A
    // failed assertion here keeps the test body from running.
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_NE(DelayGame::Inst(), nullptr);
    }
    // For table rows: a fresh world and timer within one test.
    void Fresh() {
        // Restarts the clock and drops queued work, but leaves trace alone; tests that call this
        // collect into locals of their own.
        engine::Engine::ResetWorld();
        ASSERT_NE(DelayGame::Inst(), nullptr);
    }
    // An action that leaves its label in trace. The label is copied into the action, so a
    // temporary string is fine.
    DelayGame::Action Note(std::string label) {
        return [this, label] { trace.push_back(label); };
    }
    // Notes the label before throwing, so trace shows that the action was reached and the log
    // shows how it ended.
    DelayGame::Action Throw(std::string label) {
        return [this, label] {
            trace.push_back(label);
            throw std::runtime_error(label + " failed");
        };
    }
    // Keeps a reference to the caller's vector, which must outlive the last frame in which the
    // action can run.
    DelayGame::SustainedAction Record(std::vector<float>& into) {
        return [&into](float remaining) { into.push_back(remaining); };
    }
    // Labels in the order in which the actions ran.
    V trace;
};

// --- one-shots ---

TEST_F(DelayGameTest, ZeroDelayRunsNextTickEvenWhileTimeStandsStill) {
    // With the scale at 0 the clock stays at 0, so the half-second action cannot come due however
    // many frames pass, while a delay of 0 is due at once.
    engine::Time::SetTimeScale(0);
    DelayGame::Add(Note("zero"));
    DelayGame::Add(Note("half"), 0.5f);
    Frames(1, 0.25f);
    EXPECT_EQ(trace, V{"zero"});
    Frames(20, 0.25f);
    EXPECT_EQ(trace, V{"zero"}) << "a positive delay waits while the time scale is 0";

    // The clock moves again from 0: the next frame brings it to 0.25, the one after to 0.5, where
    // the action is due.
    engine::Time::SetTimeScale(1);
    Frames(1, 0.25f);
    EXPECT_EQ(trace, V{"zero"});
    Frames(1, 0.25f);
    EXPECT_EQ(trace, (V{"zero", "half"}));
}

// All of a, b and c are due in the tick at 0.5. They run in reverse order of adding, and c's
// earlier due time plays no part. The extra frames show that nothing runs twice.
TEST_F(DelayGameTest, DueActionsRunNewestFirstAndOnlyOnce) {
    DelayGame::Add(Note("a"), 0.5f);
    DelayGame::Add(Note("b"), 0.5f);
    DelayGame::Add(Note("c"), 0.25f);
    DelayGame::Add(Note("later"), 1.0f);
    Frames(1, 0.5f);
    EXPECT_EQ(trace, (V{"c", "b", "a"}));
    Frames(1, 0.5f);
    Frames(4, 0.5f);
    EXPECT_EQ(trace, (V{"c", "b", "a", "later"}));
}

// An action queued from inside a tick is left for the next one even with no delay. Otherwise an
// action that queues itself again would keep the tick from ending.
TEST_F(DelayGameTest, ActionAddedByAnActionWaitsForTheNextTick) {
    DelayGame::Add([this] {
        trace.push_back("outer");
        DelayGame::Add(Note("inner"));
    });
    Frames(1, 0.25f);
    EXPECT_EQ(trace, V{"outer"});
    Frames(1, 0.25f);
    EXPECT_EQ(trace, (V{"outer", "inner"}));
}

// The posted add happens when the clock already reads 1.5, yet its half second counts from the
// tick at 1.0, so it is due in that same frame. Counted from the clock it would wait until 2.0 and
// trace would be empty.
TEST_F(DelayGameTest, DelaysCountFromTheLastTickNotThePresentClock) {
    Frames(2, 0.5f);  // last tick at 1.0
    // Posted work runs at the start of the next frame, once the clock reads 1.5.
    engine::MainThread::Post([this] { DelayGame::Add(Note("x"), 0.5f); });
    Frames(1, 0.5f);
    EXPECT_EQ(trace, V{"x"});
}

using DelayGameBeforeFirstTick = testing_support::WorldTest;

// Runs on the plain world fixture, whose setup here does not ask for the timer.
TEST_F(DelayGameBeforeFirstTick, DelaysCountFromTheStartOfTheGameClock) {
    V trace;
    std::vector<float> calls;
    // The clock runs on before the timer exists; what was queued counts from 0.
    Frames(4, 0.5f);
    // The clock reads 2.0 now, but with no tick behind it the timer counts from 0, so these fall
    // due at 1.0, 3.0 and 2.5 instead of 3.0, 5.0 and 4.5.
    DelayGame::Add([&] { trace.push_back("one"); }, 1.0f);
    DelayGame::Add([&] { trace.push_back("three"); }, 3.0f);
    DelayGame::Add([&](float r) { calls.push_back(r); }, 2.5f);
    ASSERT_NE(DelayGame::Inst(), nullptr);
    Frames(1, 0.5f);  // first tick at 2.5
    // At 2.5 the first action is overdue and the sustained one has just run out, so its only call
    // is the final 0.
    EXPECT_EQ(trace, V{"one"});
    EXPECT_EQ(calls, std::vector<float>{0.0f});
    Frames(1, 0.5f);
    EXPECT_EQ(trace, (V{"one", "three"}));
}

// An empty action is dropped without a failure, for each of the three kinds. The loop's tag must
// not count as running either.
TEST_F(DelayGameTest, NullActionsAreIgnored) {
    DelayGame::Add(DelayGame::Action());
    DelayGame::Add(DelayGame::SustainedAction(), 1.0f);
    DelayGame::AddLoop(DelayGame::Action(), 1.0f, "none");
    Frames(3, 0.5f);
    EXPECT_FALSE(DelayGame::IsLoopRunning("none"));
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

// --- sustained ---

TEST_F(DelayGameTest, SustainedShrinksThenEndsWithExactlyOneZero) {
    // Steps of a quarter second land on 1 s exactly, the others need not. With 0.3 the ticks come
    // at 0.3, 0.6, 0.9 and 1.2, so the remainders are about 0.7, 0.4 and 0.1, and then 0 instead
    // of a negative number.
    for (float dt : {0.25f, 1.0f / 60.0f, 0.3f, 0.7f}) {
        SCOPED_TRACE(dt);
        // Puts clock and frame count back to the start, which the comparison of frame numbers with
        // call indexes relies on.
        Fresh();
        struct Call {
            float remaining;
            float time;
            int frame;
        };
        std::vector<Call> calls;
        DelayGame::Add([&](float r) { calls.push_back({r, engine::Time::time(), engine::Time::frameCount()}); }, 1.0f);
        // Long enough for the shortest step: 200 frames of 1/60 s make about 3.3 s, leaving ample
        // time for an unwanted extra call to show up.
        Frames(200, dt);
        ASSERT_FALSE(calls.empty());
        for (size_t i = 0; i < calls.size(); ++i) {
            const Call& c = calls[i];
            EXPECT_EQ(c.frame, static_cast<int>(i) + 1) << "called in every tick, call " << i;
            // Each call but the last must come before 1 s with a positive, shrinking remainder, so
            // a zero can appear only at the end.
            if (i + 1 < calls.size()) {
                EXPECT_LT(c.time, 1.0f) << "call " << i;
                EXPECT_GT(c.remaining, 0.0f) << "call " << i;
                if (i > 0) {
                    EXPECT_LT(c.remaining, calls[i - 1].remaining) << "call " << i;
                }
            } else {
                EXPECT_GE(c.time, 1.0f) << "the last call comes once 1 s is reached";
                EXPECT_EQ(c.remaining, 0.0f);
            }
        }
    }
}

// Four calls use up the second; the other four frames must add nothing.
TEST_F(DelayGameTest, SustainedOfAQuarterSecondStepsReportExactRemainders) {
    std::vector<float> calls;
    DelayGame::Add(Record(calls), 1.0f);
    Frames(8, 0.25f);
    EXPECT_EQ(calls, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
}

// A time of 0 still earns the final call, so code that finishes its work on 0 gets its turn.
TEST_F(DelayGameTest, SustainedWithTimeZeroIsCalledOnceWithZero) {
    std::vector<float> calls;
    DelayGame::Add(Record(calls), 0.0f);
    Frames(5, 0.25f);
    EXPECT_EQ(calls, std::vector<float>{0.0f});
}

// Frozen time does not silence a sustained action: it is called in every tick with the same
// remainder.
TEST_F(DelayGameTest, SustainedStandsStillWhileTheTimeScaleIsZero) {
    std::vector<float> calls;
    DelayGame::Add(Record(calls), 1.0f);
    Frames(1, 0.25f);
    engine::Time::SetTimeScale(0);
    Frames(3, 0.25f);
    EXPECT_EQ(calls, (std::vector<float>{0.75f, 0.75f, 0.75f, 0.75f}));
}

TEST_F(DelayGameTest, SustainedActionsAreWalkedNewestFirst) {
    DelayGame::Add([this](float) { trace.push_back("old"); }, 1.0f);
    DelayGame::Add([this](float) { trace.push_back("new"); }, 1.0f);
    Frames(1, 0.25f);
    EXPECT_EQ(trace, (V{"new", "old"}));
}

// --- loops ---

TEST_F(DelayGameTest, LoopCountsEachIntervalFromTheTickInWhichItRan) {
    // With 0.5 s frames a 2 s loop runs at 0.5, 2.5 and 4.5. With 1.5 s frames it runs at 1.5, is
    // next due at 3.5 and so has to wait for the tick at 4.5.
    struct Case {
        float dt;
        std::vector<float> runs;
    };
    // With 1.5 s frames a count from the previous due time would run at 3.0 and 6.0 too.
    for (const Case& c : {Case{0.5f, {0.5f, 2.5f, 4.5f}}, Case{1.5f, {1.5f, 4.5f, 7.5f}}}) {
        SCOPED_TRACE(c.dt);
        Fresh();
        std::vector<float> runs;
        DelayGame::AddLoop([&runs] { runs.push_back(engine::Time::time()); }, 2.0f);
        // Picks enough frames to reach the last expected run but not the one after. For 0.5 s
        // frames, 4.75 / 0.5 = 9.5 rounds to 10 frames, ending at 5.0; for 1.5 s frames, 7.75 /
        // 1.5 rounds to 5, ending at 7.5.
        Frames(static_cast<int>(std::lround((c.runs.back() + 0.25f) / c.dt)), c.dt);
        EXPECT_EQ(runs, c.runs);
    }
}

// The delay replaces the immediate first run and is not added to the interval: the first run comes
// at 1.5 and not at 2.5, then one follows each second.
TEST_F(DelayGameTest, LoopDelayPutsOffTheFirstRun) {
    std::vector<float> runs;
    DelayGame::AddLoop([&runs] { runs.push_back(engine::Time::time()); }, 1.0f, "t", 1.5f);
    Frames(8, 0.5f);
    EXPECT_EQ(runs, (std::vector<float>{1.5f, 2.5f, 3.5f}));
}

// Two loops share the tag "a", so one stop call has to remove both.
TEST_F(DelayGameTest, StopLoopMatchesTagsOnlyAndStopAllRemovesTheRest) {
    int a = 0, b = 0, untagged = 0;
    DelayGame::AddLoop([&] { ++a; }, 1.0f, "a");
    DelayGame::AddLoop([&] { ++a; }, 1.0f, "a");
    DelayGame::AddLoop([&] { ++b; }, 1.0f, "b");
    DelayGame::AddLoop([&] { ++untagged; }, 1.0f);
    EXPECT_TRUE(DelayGame::IsLoopRunning("a"));
    // An untagged loop is running, but an empty tag does not find it.
    EXPECT_FALSE(DelayGame::IsLoopRunning(""));
    EXPECT_FALSE(DelayGame::IsLoopRunning("c"));

    DelayGame::StopLoop("");
    Frames(1, 1.0f);
    EXPECT_EQ(untagged, 1) << "an empty tag removes nothing";

    DelayGame::StopLoop("a");
    EXPECT_FALSE(DelayGame::IsLoopRunning("a"));
    EXPECT_TRUE(DelayGame::IsLoopRunning("b"));
    Frames(1, 1.0f);
    // Both "a" loops ran once in the first frame and not again, while b and the untagged loop ran
    // in both frames.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(untagged, 2);

    DelayGame::StopAllLoops();
    EXPECT_FALSE(DelayGame::IsLoopRunning("b"));
    Frames(3, 1.0f);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(untagged, 2);
}

// Stopping takes effect at once, even for the loop whose action is running, and finishing that run
// must not put the loop back.
TEST_F(DelayGameTest, LoopMayStopItselfFromItsOwnAction) {
    int runs = 0;
    DelayGame::AddLoop(
        [&] {
            if (++runs == 2) {
                DelayGame::StopLoop("self");
                EXPECT_FALSE(DelayGame::IsLoopRunning("self"));
            }
        },
        0.5f, "self");
    Frames(10, 0.5f);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(DelayGame::IsLoopRunning("self"));
}

// The stopper was added last and therefore runs first. By the time the walk would come to "first",
// that loop is gone and must not run.
TEST_F(DelayGameTest, LoopMayStopLoopsTheWalkHasNotReachedYet) {
    DelayGame::AddLoop(Note("first"), 1.0f, "first");
    DelayGame::AddLoop(
        [this] {
            trace.push_back("stopper");
            DelayGame::StopAllLoops();
        },
        1.0f, "stopper");
    Frames(3, 1.0f);
    EXPECT_EQ(trace, V{"stopper"}) << "the walk goes from the newest loop to the oldest";
    EXPECT_FALSE(DelayGame::IsLoopRunning("first"));
}

TEST_F(DelayGameTest, LoopMayAddLoopsThatStartAtTheNextTick) {
    int spawned = 0;
    DelayGame::AddLoop(
        [&] {
            trace.push_back("spawner");
            // Stops its own tag before reusing it below. Once the action returns, the timer must
            // neither revive the old loop nor remove the new one with the same tag.
            DelayGame::StopLoop("spawner");
            // Plenty of loops, so the queue grows (and moves) under the running action.
            for (int i = 0; i < 100; ++i) DelayGame::AddLoop([&] { ++spawned; }, 1.0f, "child");
            // The long interval does not hold back the first run, which comes in the next tick
            // along with the children.
            DelayGame::AddLoop(Note("respawned"), 10.0f, "spawner");
        },
        1.0f, "spawner");
    Frames(1, 1.0f);
    EXPECT_EQ(trace, V{"spawner"});
    // None of the children may run in the tick that added them.
    EXPECT_EQ(spawned, 0);
    EXPECT_TRUE(DelayGame::IsLoopRunning("spawner")) << "the loop added again under the stopped tag";
    Frames(1, 1.0f);
    EXPECT_EQ(spawned, 100);
    EXPECT_EQ(trace, (V{"spawner", "respawned"}));
}

// --- failures ---

TEST_F(DelayGameTest, FailingOneShotEndsTheTickAndIsGone) {
    // "newest" runs, "bad" throws, and both "oldest" and the sustained action lose their turn in
    // this tick.
    std::vector<float> sustained;
    DelayGame::Add(Note("oldest"));
    DelayGame::Add(Throw("bad"));
    DelayGame::Add(Note("newest"));
    DelayGame::Add(Record(sustained), 5.0f);
    Frames(1, 0.5f);
    EXPECT_EQ(trace, (V{"newest", "bad"}));
    EXPECT_TRUE(sustained.empty()) << "the rest of the tick does not run";
    // Stops the test if the log is empty, since the next line reads its first message.
    ASSERT_EQ(log.Count(engine::LogType::Exception), 1u);
    EXPECT_EQ(log.Messages(engine::LogType::Exception)[0], "bad failed");

    // The next tick picks up what was left, without "bad". The sustained remainder follows the
    // clock, 5.0 - 1.0 = 4.0, and the missed call is not made up.
    Frames(1, 0.5f);
    EXPECT_EQ(trace, (V{"newest", "bad", "oldest"}));
    EXPECT_EQ(sustained, std::vector<float>{4.0f});
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
}

// A throw at 0.25 leaves the entry in place for the next tick, but a throw in the final call must
// not keep it alive, or it would get 0 again in each later tick. Hence two exceptions over five
// frames.
TEST_F(DelayGameTest, FailingSustainedCallKeepsTheEntryButTheFinalZeroIsNeverRepeated) {
    std::vector<float> calls;
    DelayGame::Add(
        [&](float r) {
            calls.push_back(r);
            throw std::runtime_error("sustained failed");
        },
        0.5f);
    Frames(5, 0.25f);
    EXPECT_EQ(calls, (std::vector<float>{0.25f, 0.0f}));
    EXPECT_EQ(log.Count(engine::LogType::Exception), 2u);
}

// The next due time is set only after a run succeeds. The run at 0.5 throws, so the loop is still
// due and runs again at 1.0; that one succeeds and the next comes 2 s later, at 3.0.
TEST_F(DelayGameTest, FailingLoopKeepsItsOldDueTime) {
    std::vector<float> runs;
    DelayGame::AddLoop(
        [&] {
            runs.push_back(engine::Time::time());
            if (runs.size() == 1) throw std::runtime_error("loop failed");
        },
        2.0f, "flaky");
    Frames(8, 0.5f);
    EXPECT_EQ(runs, (std::vector<float>{0.5f, 1.0f, 3.0f}));
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
}

// --- targets ---

TEST_F(DelayGameTest, ActionsOfADestroyedTargetAreSkipped) {
    // Two owners with the same work queued for each, of which only one is destroyed.
    auto* alive = engine::GameObject::Create("alive")->AddComponent<Target>();
    auto* doomed = engine::GameObject::Create("doomed")->AddComponent<Target>();
    std::vector<float> aliveCalls, doomedCalls;
    DelayGame::Add(Note("alive"), 1.0f, alive);
    DelayGame::Add(Note("doomed"), 1.0f, doomed);
    // An empty reference means the action has no owner, which is not the same as an owner that was
    // destroyed, so this one must run.
    DelayGame::Add(Note("untargeted"), 1.0f, engine::Ref<engine::Object>());
    DelayGame::Add(Record(aliveCalls), 1.0f, alive);
    DelayGame::Add(Record(doomedCalls), 1.0f, engine::Ref<Target>(doomed));
    Frames(1, 0.5f);
    // Comes after the tick at 0.5, so each sustained action has had one call. The actions due at
    // 1.0 are still pending.
    engine::DestroyImmediate(doomed->gameObject());
    Frames(2, 0.5f);
    EXPECT_EQ(trace, (V{"untargeted", "alive"}));
    EXPECT_EQ(aliveCalls, (std::vector<float>{0.5f, 0.0f}));
    EXPECT_EQ(doomedCalls, std::vector<float>{0.5f}) << "no further call, not even the final 0";
}

// --- threads and resets ---

TEST_F(DelayGameTest, AddsFromAnotherThreadWhileFramesRunAllRunOnce) {
    // One counter per queued action, so that a lost or repeated action shows up by its index.
    constexpr int kCount = 20000;
    std::vector<int> ran(kCount, 0);
    std::vector<int> finals(kCount, 0);
    std::atomic<bool> done{false};
    std::atomic<int> wrongThread{0};
    std::thread adder([&] {
        for (int i = 0; i < kCount; ++i) {
            // Delays cycle through 0, 0.25 and 0.5 s, so some actions come due while others are
            // still being added. The plain counters rely on actions running on the main thread,
            // which wrongThread checks.
            DelayGame::Add(
                [&, i] {
                    ++ran[i];
                    if (!engine::MainThread::IsMainThread()) ++wrongThread;
                },
                (i % 3) * 0.25f);
            DelayGame::Add(
                [&, i](float r) {
                    // Only the final call passes 0, so this counts endings and not ticks.
                    if (r == 0.0f) ++finals[i];
                },
                (i % 2) * 0.5f);
        }
        done = true;
    });
    while (!done) Frames(1, 0.25f);
    adder.join();
    // One more second of game time, longer than the longest delay of 0.5 s, so even the last
    // additions have come due.
    Frames(4, 0.25f);
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(ran[i], 1) << "one-shot " << i;
        ASSERT_EQ(finals[i], 1) << "sustained " << i;
    }
    EXPECT_EQ(wrongThread, 0);
}

TEST_F(DelayGameTest, OffThreadDelayCountsFromTheLastTick) {
    Frames(2, 0.5f);  // last tick at 1.0
    std::thread([this] { DelayGame::Add(Note("x"), 0.5f); }).join();
    Frames(1, 0.5f);
    EXPECT_EQ(trace, V{"x"});
}

// The queues grow by 400 entries while the timer is still inside the sustained action that adds
// them, and none may be lost or run twice.
TEST_F(DelayGameTest, SustainedActionMayQueueMoreWhileItRuns) {
    int oneShots = 0, sustained = 0;
    DelayGame::Add(
        [&](float r) {
            // The action lasts 0.3 s and is called at 0.25 and again, with 0, at 0.5. Returning on
            // the 0 means the entries are queued just once.
            if (r == 0.0f) return;
            for (int i = 0; i < 200; ++i) {
                DelayGame::Add([&] { ++oneShots; });
                DelayGame::Add([&](float) { ++sustained; }, 0.0f);
            }
        },
        0.3f);
    Frames(1, 0.25f);
    Frames(1, 0.25f);
    EXPECT_EQ(oneShots, 200);
    EXPECT_EQ(sustained, 200);
}

// Leaves one entry of each kind pending, resets the world and checks that neither the entries nor
// the old clock carry over.
TEST_F(DelayGameTest, FreshWorldClearsQueuesAndClock) {
    std::vector<float> calls;
    DelayGame::Add(Note("pending"), 5.0f);
    DelayGame::Add(Record(calls), 5.0f);
    DelayGame::AddLoop(Note("loop"), 1.0f, "loop");
    Frames(2, 1.0f);
    // Drops what the loop and the sustained action recorded before the reset, so whatever appears
    // later comes from the new world.
    trace.clear();
    calls.clear();

    engine::Engine::ResetWorld();
    // Asked before the new timer is requested, so the tag must be gone through the reset alone.
    EXPECT_FALSE(DelayGame::IsLoopRunning("loop"));
    DelayGame::Add(Note("fresh"), 1.0f);  // due at 1.0 of the new clock
    ASSERT_NE(DelayGame::Inst(), nullptr);
    // Had the old clock reading of 2.0 survived, the fresh action would be due at 3.0 and this
    // frame would not run it.
    Frames(1, 1.0f);
    EXPECT_EQ(trace, V{"fresh"});
    // Runs well past 5.0, when the old pending action and the end of the old sustained one would
    // have come due.
    Frames(10, 1.0f);
    EXPECT_EQ(trace, V{"fresh"});
    EXPECT_TRUE(calls.empty());
}

}  // namespace delay_game_test
