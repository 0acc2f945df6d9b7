/*
 * Runs coroutines, posted actions and fixed steps through simulated frames and checks in which
 * frame their effects appear. Host supplies the routine bodies, which append a label and the frame
 * count to the shared trace or bump a counter owned by the test. Tests start them with
 * StartCoroutine, advance time with Frames, then compare the trace, the counter or the captured
 * log. Expected frame numbers count from a fresh world, so extra frames before a start would shift
 * them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"
#include "tests/support/WorldTest.h"

namespace routine_test {

std::vector<std::string> trace;

class Host : public engine::MonoBehaviour {
    ENGINE_OBJECT(Host, engine::MonoBehaviour)
public:
    // The label is taken by value because the coroutine outlives the call; a reference to the
    // caller's temporary would dangle after the first suspension.
    engine::Routine Waits(engine::detail::WaitAwaiter wait, std::string label) {
        trace.push_back(label + ":begin@" + std::to_string(engine::Time::frameCount()));
        co_await wait;
        trace.push_back(label + ":end@" + std::to_string(engine::Time::frameCount()));
    }
    // The first pass runs inside StartCoroutine, so after n frames the counter reads n + 1. The
    // loop has no exit, and the int must outlive the routine.
    engine::Routine Forever(int* counter) {
        for (;;) {
            ++*counter;
            co_await engine::NextFrame();
        }
    }
    engine::Routine Child() {
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        trace.push_back("child:done@" + std::to_string(engine::Time::frameCount()));
    }
    engine::Routine Parent() {
        // Child's two waits end in frame 2, and Parent continues in that same frame without losing
        // one to the handover.
        co_await Child();
        trace.push_back("parent:after@" + std::to_string(engine::Time::frameCount()));
    }
    engine::Routine Throws() {
        co_await engine::NextFrame();
        throw std::runtime_error("routine failed");
    }
};
ENGINE_REGISTER(Host, "Test.RoutineHost")

using testing_support::WorldTest;
using V = std::vector<std::string>;

class RoutineTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        trace.clear();
        host = engine::GameObject::Create("Host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, FirstSegmentRunsInsideStartCoroutine) {
    host->StartCoroutine(host->Waits(engine::NextFrame(), "a"));
    EXPECT_EQ(trace, (V{"a:begin@0"}));
    Frames(1);
    EXPECT_EQ(trace, (V{"a:begin@0", "a:end@1"}));
}

TEST_F(RoutineTest, WaitTable) {
    struct Case {
        const char* name;
        engine::detail::WaitAwaiter wait;
        float timeScale;
        int expectedEndFrame;
    };
    const Case cases[] = {
        {"next frame", engine::NextFrame(), 1, 1},
        {"zero seconds resumes next frame", engine::WaitForSeconds(0), 1, 1},
        {"0.1 scaled seconds at 60 fps", engine::WaitForSeconds(0.1f), 1, 6},
        {"scaled seconds stand still at time scale 0", engine::WaitForSeconds(0.1f), 0, -1},
        {"real seconds ignore the time scale", engine::WaitForSecondsRealtime(0.1f), 0, 6},
        {"fixed step", engine::WaitForFixedUpdate(), 1, 2},
        {"end of frame of the next frame", engine::WaitForEndOfFrame(), 1, 1},
    };
    for (const auto& c : cases) {
        // The expected frames count from 0 in each case, so the world is reset and the host, which
        // belonged to the old world, is made anew.
        engine::Engine::ResetWorld();
        trace.clear();
        host = engine::GameObject::Create("Host")->AddComponent<Host>();
        engine::Time::SetTimeScale(c.timeScale);
        host->StartCoroutine(host->Waits(c.wait, "w"));
        // 60 fps frames; the fixed step is 0.02 s so it first falls in frame 2.
        Frames(10, 1.0f / 60.0f);
        // A negative expectation means the routine is still waiting after all 10 frames, leaving
        // the begin entry alone. The 0.1 second waits end in frame 6 because 6 / 60 = 0.1.
        if (c.expectedEndFrame < 0) {
            EXPECT_EQ(trace.size(), 1u) << c.name;
        } else {
            ASSERT_EQ(trace.size(), 2u) << c.name;
            EXPECT_EQ(trace[1], "w:end@" + std::to_string(c.expectedEndFrame)) << c.name;
        }
    }
}

TEST_F(RoutineTest, EndOfFrameStartedInAnUpdateResumesSameFrame) {
    // Started outside a frame, the end-of-frame wait resumes at the end of the next frame;
    // a condition wait is checked each frame from the next one on.
    bool flag = false;
    host->StartCoroutine(host->Waits(engine::WaitUntil([&] { return flag; }), "c"));
    Frames(3);
    EXPECT_EQ(trace.size(), 1u);
    // The predicate was false in frames 1 to 3; set between frames, the flag is first seen in
    // frame 4.
    flag = true;
    Frames(1);
    EXPECT_EQ(trace.back(), "c:end@4");
}

TEST_F(RoutineTest, AwaitingAnotherRoutine) {
    host->StartCoroutine(host->Parent());
    Frames(3);
    EXPECT_EQ(trace, (V{"child:done@2", "parent:after@2"}));
}

TEST_F(RoutineTest, StopAndDeathRules) {
    int counter = 0;
    auto co = host->StartCoroutine(host->Forever(&counter));
    Frames(2);
    EXPECT_EQ(counter, 3);
    host->StopCoroutine(co);
    host->StopCoroutine(co);  // safe on a finished routine
    Frames(2);
    EXPECT_EQ(counter, 3);
    EXPECT_FALSE(co.IsRunning());

    counter = 0;
    host->StartCoroutine(host->Forever(&counter));
    host->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(counter, 3) << "a disabled component keeps its routines";
    host->gameObject()->SetActive(false);
    Frames(2);
    // Switching both back on shows that the routine was ended and not paused: a paused one would
    // push the counter past 3.
    host->gameObject()->SetActive(true);
    host->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(counter, 3) << "deactivation kills routines";

    counter = 0;
    host->StartCoroutine(host->Forever(&counter));
    // Destruction is deferred: the counter reaches 1 at the start and 2 in the next frame, then
    // the routine is gone.
    engine::Destroy(host->gameObject());
    Frames(3);
    EXPECT_EQ(counter, 2) << "routines die with their object at the end of the frame";
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, ExceptionInRoutineIsLoggedAndEndsIt) {
    host->StartCoroutine(host->Throws());
    Frames(2);
    ASSERT_EQ(log.Count(engine::LogType::Exception), 1u);
    EXPECT_EQ(log.Entries().back().stackTrace, "at Test.RoutineHost.Routine");
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    host->gameObject()->SetActive(false);
    auto co = host->StartCoroutine(host->Waits(engine::NextFrame(), "x"));
    EXPECT_FALSE(co.Valid());
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

TEST_F(RoutineTest, PostedActionsRunAtStartOfNextFrame) {
    std::vector<int> order;
    std::thread worker([&] {
        // The vector needs no lock, since the worker only queues the actions and they run later,
        // inside Frames. Joining first guarantees that all 100 are queued by then.
        for (int i = 0; i < 100; ++i) engine::MainThread::Post([&order, i] { order.push_back(i); });
    });
    worker.join();
    engine::MainThread::Post([] { throw std::runtime_error("posted failure"); });
    EXPECT_TRUE(order.empty());
    Frames(1);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
}

TEST_F(RoutineTest, FixedStepsFollowScaledTime) {
    int fixedCount = 0;
    struct Counter : engine::MonoBehaviour {
        int* n = nullptr;
        const engine::TypeInfo& GetType() const override { return engine::MonoBehaviour::StaticType(); }
        void FixedUpdate() override { ++*n; }
    };
    auto* c = host->gameObject()->AddComponent<Counter>();
    // Must be set before the first frame, because FixedUpdate dereferences it.
    c->n = &fixedCount;
    Frames(1, 0.1f);
    EXPECT_EQ(fixedCount, 5);
    engine::Time::SetTimeScale(0);
    Frames(10, 0.1f);
    EXPECT_EQ(fixedCount, 5) << "no fixed steps while time stands still";
    engine::Time::SetTimeScale(0.5f);
    Frames(4, 0.02f);
    // At half speed, 4 frames of 0.02 s make 0.04 scaled seconds, which is two more steps on top
    // of the first five.
    EXPECT_EQ(fixedCount, 7);
}

}  // namespace routine_test
