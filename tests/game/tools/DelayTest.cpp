/*
 * Drives the delayed-action queue with a fake wall clock and hand-made ticks, so results do not
 * depend on real time. Actions append labels to a shared trace or bump counters, and the cases
 * check these after moving the clock. The fixture switches the automatic timer off before the
 * queue is first created; one case switches it back on to see the real thread start and stop.
 */
#include "game/tools/Delay.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/util/Clock.h"
#include "engine/util/TimeZone.h"
#include "tests/support/WorldTest.h"

namespace delay_test {

using Tallmoor::Delay;
using V = std::vector<std::string>;

class DelayTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Must come before the Inst call below, or the timer thread could tick alongside the
        // hand-made ticks.
        Delay::SetAutoStartForTests(false);
        engine::TimeZone::SetLocalForTests(engine::TimeZone::Fixed(480));
        engine::Clock::SetForTests([this] { return nowMs.load(); });
        Delay::Inst();
    }
    void TearDown() override {
        WorldTest::TearDown();
        // The clock function captures this fixture, so it has to be taken out before the fixture
        // is destroyed.
        engine::Clock::Reset();
        engine::TimeZone::ResetLocalForTests();
        Delay::SetAutoStartForTests(true);
    }
    // Moves the wall clock on and runs one tick.
    void TickAfter(std::int64_t ms) {
        nowMs += ms;
        Delay::Tick();
    }
    Delay::Action Note(std::string label) {
        return [this, label] {
            std::lock_guard lock(traceMutex);
            trace.push_back(label);
        };
    }

    std::atomic<std::int64_t> nowMs{1'700'000'000'000};
    std::mutex traceMutex;
    V trace;
};

TEST_F(DelayTest, TestsStartNoTimerThread) { EXPECT_FALSE(Delay::IsTimerRunning()); }

TEST_F(DelayTest, ActionRunsOnceItsWallClockDelayHasPassed) {
    Delay::Add(Note("later"), 1.5f);
    Delay::Add(Note("now"));
    TickAfter(0);
    EXPECT_EQ(trace, V{"now"});
    // 1499 ms is one short of the 1.5 s delay; the next step of 1 ms reaches 1500 and the action
    // is due.
    TickAfter(1499);
    EXPECT_EQ(trace, V{"now"});
    TickAfter(1);
    EXPECT_EQ(trace, (V{"now", "later"}));
    TickAfter(10'000);
    EXPECT_EQ(trace, (V{"now", "later"}));
}

TEST_F(DelayTest, DueActionsRunNewestFirstAndAdditionsWaitForTheNextTick) {
    Delay::Add(Note("a"));
    Delay::Add([this] {
        Note("b")();
        Delay::Add(Note("added"));
    });
    Delay::Add(Note("c"), 5.0f);
    Delay::Add(Note("d"));
    TickAfter(100);
    EXPECT_EQ(trace, (V{"d", "b", "a"}));
    TickAfter(100);
    EXPECT_EQ(trace, (V{"d", "b", "a", "added"}));
}

TEST_F(DelayTest, FailingActionEndsTheTickAndTheRestRunsNext) {
    Delay::Add(Note("oldest"));
    Delay::Add([] { throw std::runtime_error("delay failed"); });
    Delay::Add(Note("newest"));
    // "newest" runs first, then the throw ends the tick with "oldest" still queued. The thrower is
    // not retried: the second tick logs no further exception.
    TickAfter(100);
    EXPECT_EQ(trace, V{"newest"});
    ASSERT_EQ(log.Count(engine::LogType::Exception), 1u);
    EXPECT_EQ(log.Messages(engine::LogType::Exception)[0], "delay failed");
    TickAfter(100);
    EXPECT_EQ(trace, (V{"newest", "oldest"}));
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
}

TEST_F(DelayTest, OutOfRangeDelaysNeitherThrowNorRunEarly) {
    // 1e30 seconds is 1e33 ms, far beyond a 64-bit count, so the delay has to stay pending instead
    // of wrapping round to a past time.
    EXPECT_NO_THROW(Delay::Add(Note("never"), 1e30f));
    EXPECT_NO_THROW(Delay::Add(Note("never"), std::numeric_limits<float>::infinity()));
    EXPECT_NO_THROW(Delay::Add(Note("nan"), std::nanf("")));
    EXPECT_NO_THROW(Delay::Add(Note("past"), -1e30f));
    TickAfter(100);
    // NaN counts as due at once, and "past" leads because it was added later.
    EXPECT_EQ(trace, (V{"past", "nan"}));
}

TEST_F(DelayTest, AddsFromManyThreadsDuringTicksAllRunOnce) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::atomic<int>> ran(kThreads * kPerThread);
    std::atomic<int> finished{0};
    std::vector<std::thread> adders;
    for (int t = 0; t < kThreads; ++t) {
        adders.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Ids do not overlap: thread 2 with i = 7 gets 1007, and its odd i gives a 0.1 s
                // delay.
                const int id = t * kPerThread + i;
                Delay::Add([&ran, id] { ++ran[id]; }, (i % 2) * 0.1f);
            }
            ++finished;
        });
    }
    while (finished < kThreads) TickAfter(50);
    for (auto& a : adders) a.join();
    // The last additions may still be waiting out their 100 ms, which this step covers.
    TickAfter(200);
    for (int id = 0; id < kThreads * kPerThread; ++id) ASSERT_EQ(ran[id].load(), 1) << "action " << id;
}

TEST_F(DelayTest, FreshWorldDropsPendingActions) {
    Delay::Add(Note("pending"), 1.0f);
    engine::Engine::ResetWorld();
    TickAfter(5000);
    EXPECT_TRUE(trace.empty());
}

// The real timer is only started and stopped here; nothing waits for it to tick.
TEST_F(DelayTest, TimerThreadRunsFromFirstInstAndStopsWithTheWorld) {
    // SetUp already created an instance with the timer off, so the world is reset to make the next
    // Inst a first one.
    engine::Engine::ResetWorld();
    Delay::SetAutoStartForTests(true);
    Delay::Inst();
    EXPECT_TRUE(Delay::IsTimerRunning());
    engine::Engine::ResetWorld();
    EXPECT_FALSE(Delay::IsTimerRunning());
}

}  // namespace delay_test
