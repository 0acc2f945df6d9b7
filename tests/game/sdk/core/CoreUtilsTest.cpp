// The layer's context capture and id counter, text helpers on the per-thread builder, log
// lines and rectangles.
#include <future>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SynchronizationContext.h"
#include "game/GameLoadHooks.h"
#include "game/sdk/core/Cache.h"
#include "game/sdk/core/FernvaleTextUtils.h"
#include "game/sdk/core/InternalDebug.h"
#include "game/sdk/core/InternalEngineContext.h"
#include "game/sdk/core/ShareRectF.h"
#include "game/sdk/core/ShareRectI.h"
#include "tests/support/WorldTest.h"

namespace fernvale_core_test {

using Fernvale::FernvaleTextUtils;
using Fernvale::InternalEngineContext;

// Some tests here overwrite the static EngineSyncContext, which outlives a test, so the fixture
// remembers the pointer it found and puts it back at the end.
class CoreUtilsTest : public testing_support::WorldTest {
protected:
    void TearDown() override {
        // Restoring comes before the base teardown, so the base class runs with the same context
        // pointer it was built with, and a null or newly captured pointer doesn't leak into the
        // next test.
        InternalEngineContext::EngineSyncContext = saved;
        WorldTest::TearDown();
    }
    // The initializer runs while the fixture is constructed, ahead of the test body, so it holds
    // the value from before the test changed it.
    engine::SynchronizationContext* saved = InternalEngineContext::EngineSyncContext;
};

TEST_F(CoreUtilsTest, LoadHookCapturesTheMainContextSoOnlyTheMainThreadIsTheEngineThread) {
    // The pointer is static and may already be set by now; clearing it forces the state before
    // capture.
    InternalEngineContext::EngineSyncContext = nullptr;
    EXPECT_FALSE(InternalEngineContext::IsEngineThread()) << "nothing captured yet";
    // A bare pointer comparison would find null equal to null here and wrongly answer yes.
    EXPECT_FALSE(std::async(std::launch::async, [] { return InternalEngineContext::IsEngineThread(); }).get())
        << "a thread without a context is not the engine thread before the capture either";

    Tallmoor::RunLoadHooksBeforeFirstScene();
    EXPECT_EQ(InternalEngineContext::EngineSyncContext, &engine::SynchronizationContext::Main());
    EXPECT_TRUE(InternalEngineContext::IsEngineThread());
    // The async policy matters: a deferred task would run inside get() on the calling thread, and
    // the answer would be true.
    EXPECT_FALSE(std::async(std::launch::async, [] { return InternalEngineContext::IsEngineThread(); }).get());
}

TEST_F(CoreUtilsTest, NewIdCountsUpByOneFromAnyThreadWithoutRepeats) {
    // The counter is shared by the process, so the later expectations are relative to this id and
    // not to a fixed number.
    const auto first = InternalEngineContext::NewID();
    EXPECT_GE(first, 2) << "the counter starts at 1 and hands out the value after adding";
    EXPECT_EQ(InternalEngineContext::NewID(), first + 1);
    EXPECT_EQ(InternalEngineContext::NewID(), first + 2);

    constexpr int threads = 4, each = 1000;
    std::vector<std::future<std::vector<std::int64_t>>> futures;
    for (int t = 0; t < threads; ++t) {
        // Each task collects into its own vector, which leaves NewID as the one thing the threads
        // compete for.
        futures.push_back(std::async(std::launch::async, [] {
            std::vector<std::int64_t> ids;
            for (int i = 0; i < each; ++i) ids.push_back(InternalEngineContext::NewID());
            return ids;
        }));
    }
    // A set drops duplicates, so 4000 distinct ids mean no repeats. With three ids already taken,
    // the smallest must be first + 3 and the largest first + 4002, which also rules out gaps.
    std::set<std::int64_t> seen;
    for (auto& f : futures)
        for (auto id : f.get()) seen.insert(id);
    EXPECT_EQ(seen.size(), size_t(threads * each));
    EXPECT_EQ(*seen.begin(), first + 3);
    EXPECT_EQ(*seen.rbegin(), first + 2 + threads * each);
}

TEST_F(CoreUtilsTest, TextHelpersLeaveTheThreadsBuilderEmptyAndKeepItsMemory) {
    EXPECT_EQ(FernvaleTextUtils::Format(nullptr), std::nullopt);
    EXPECT_EQ(FernvaleTextUtils::Format(FernvaleTextUtils::BuilderFunction{}), std::nullopt);
    EXPECT_EQ(FernvaleTextUtils::Format("{0}-{1:d2}", "level", 7), "level-07");
    EXPECT_EQ(FernvaleTextUtils::Concat("Engine", "Agent"), "EngineAgent");

    std::string* used = nullptr;
    // The result is what the function returns, not what it left in the builder. The 300 characters
    // make the later capacity check meaningful, since a builder whose memory was released would
    // fall below that.
    const auto built = FernvaleTextUtils::Format([&](std::string& builder) {
        used = &builder;
        builder.append(300, 'x');
        return std::string("done");
    });
    EXPECT_EQ(built, "done");
    auto& builder = Fernvale::Cache::Instance().StringBuilderCache();
    EXPECT_EQ(&builder, used) << "one builder per thread, reused";
    EXPECT_TRUE(builder.empty());
    EXPECT_GE(builder.capacity(), 300u);

    // The exception reaches the caller unchanged, and the text appended before it must not survive
    // into the next use of the builder.
    EXPECT_THROW(FernvaleTextUtils::Format([](std::string& b) -> std::string {
                     b += "half";
                     throw std::runtime_error("builder failed");
                 }),
                 std::runtime_error);
    EXPECT_TRUE(builder.empty()) << "emptied when the function fails too";
    EXPECT_EQ(FernvaleTextUtils::Concat("a", "b"), "ab");
}

TEST_F(CoreUtilsTest, EachThreadHasItsOwnBuilder) {
    const auto* mine = &Fernvale::Cache::Instance().StringBuilderCache();
    // The other thread may have ended by now, so its pointer is compared but not dereferenced.
    const auto* other =
        std::async(std::launch::async, [] { return &Fernvale::Cache::Instance().StringBuilderCache(); }).get();
    EXPECT_NE(mine, other);
    const auto* mainCache = &Fernvale::Cache::Instance();
    // The cache object is shared between threads; what differs per thread is the builder it hands
    // out.
    EXPECT_EQ(std::async(std::launch::async, [] { return &Fernvale::Cache::Instance(); }).get(), mainCache);
}

TEST_F(CoreUtilsTest, LogLinesCarryTheLayersPrefixAtTheirLevel) {
    Fernvale::InternalDebug::Log("info");
    Fernvale::InternalDebug::Warn("warn");
    Fernvale::InternalDebug::Error("error");
    // Comparing whole lists also proves that no line landed at a second level.
    EXPECT_EQ(log.Messages(engine::LogType::Info), std::vector<std::string>{"EngineAgent-> info"});
    EXPECT_EQ(log.Messages(engine::LogType::Warning), std::vector<std::string>{"EngineAgent-> warn"});
    EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{"EngineAgent-> error"});
}

TEST(ShareRectTest, PrintsItsEdgesInOrder) {
    EXPECT_EQ(Fernvale::ShareRectI(5).ToString(), "{Left: 5, Right: 5, Top: 5, Bottom: 5}");
    // The arguments go left, right, top, bottom, and a right edge smaller than the left is kept as
    // given.
    EXPECT_EQ(Fernvale::ShareRectI(1, -2, 3, 4).ToString(), "{Left: 1, Right: -2, Top: 3, Bottom: 4}");
    // Floats print in short form, 0.1 and not 0.100000001, with an upper-case exponent for large
    // values.
    EXPECT_EQ(Fernvale::ShareRectF(0.1f, -0.5f, 2, 1e20f).ToString(),
              "{Left: 0.1, Right: -0.5, Top: 2, Bottom: 1E+20}");
    EXPECT_EQ(Fernvale::ShareRectF(3), Fernvale::ShareRectF(3, 3, 3, 3));
}

}  // namespace fernvale_core_test
