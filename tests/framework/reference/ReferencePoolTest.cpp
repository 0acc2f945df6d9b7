/*
 * Checks the reference pool by its counts of objects in use and released, and by the number of
 * destructors run. Dropping a handle from Acquire releases the object, which is cleared and kept
 * under its own type until the next Acquire of that type takes it. The test types add to a shared
 * destroyed counter, set to zero before each test, to tell a pooled object from a deleted one. The
 * last test runs the cycle on several threads at once.
 */
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/reference/ReferencePool.h"
#include "tests/support/WorldTest.h"

namespace reference_pool_test {

using framework::IReference;
using framework::ReferencePool;

std::atomic<int> destroyed{0};

// Clear resets value but not clears or held: clears has to survive reuse to count the releases,
// and held is managed by the thread test alone.
struct Note : IReference {
    int value = 0;
    int clears = 0;
    std::atomic<bool> held{false};
    ~Note() override { destroyed++; }
    void Clear() override {
        value = 0;
        clears++;
    }
};

struct Other : IReference {
    void Clear() override {}
};

// Takes the release path where Clear fails.
struct Stubborn : IReference {
    ~Stubborn() override { destroyed++; }
    void Clear() override { throw std::runtime_error("cannot clear"); }
};

class ReferencePoolTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        destroyed = 0;
    }
};

TEST_F(ReferencePoolTest, ReleasedObjectIsClearedAndHandedOutAgainForItsOwnTypeOnly) {
    Note* first = nullptr;
    {
        auto note = ReferencePool::Acquire<Note>();
        // Kept to compare addresses after reuse; nothing is read through it.
        first = note.get();
        note->value = 7;
        EXPECT_EQ(ReferencePool::UsingCount<Note>(), 1u);
        EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 0u);
    }
    EXPECT_EQ(ReferencePool::UsingCount<Note>(), 0u);
    EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 1u) << "dropping the handle releases it";

    auto other = ReferencePool::Acquire<Other>();
    EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 1u) << "another type does not take it";

    auto again = ReferencePool::Acquire<Note>();
    EXPECT_EQ(again.get(), first) << "the released object is reused";
    EXPECT_EQ(again->value, 0);
    EXPECT_EQ(again->clears, 1) << "Release called Clear once";
    EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 0u);
    EXPECT_EQ(ReferencePool::UsingCount<Note>(), 1u);
    EXPECT_EQ(destroyed.load(), 0);
}

TEST_F(ReferencePoolTest, HandleOfTheBaseTypeReturnsTheObjectUnderItsOwnType) {
    { framework::Pooled<IReference> base = ReferencePool::Acquire<Note>(); }
    // The handle knows just IReference, so the object must be filed by its actual type and not by
    // the handle's.
    EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 1u);
    EXPECT_EQ(ReferencePool::UsingCount<Note>(), 0u);
}

TEST_F(ReferencePoolTest, SecondReleaseOfOneObjectIsRefused) {
    // Detaches the object from its handle, so the two returns below are the only ones.
    IReference* raw = ReferencePool::Acquire<Note>().release();
    ReferencePool::Release(raw);
    ReferencePool::Release(raw);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains("released twice"));
    EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 1u) << "kept once";
    // Had the object been stored twice, both calls would return the same address.
    auto a = ReferencePool::Acquire<Note>();
    auto b = ReferencePool::Acquire<Note>();
    EXPECT_NE(a.get(), b.get()) << "never handed to two holders";
    ReferencePool::Release(nullptr);
}

TEST_F(ReferencePoolTest, ObjectWhoseClearThrowsIsLoggedAndDeleted) {
    { auto s = ReferencePool::Acquire<Stubborn>(); }
    // The exception must not leave the handle's destructor, since that would end the program. It
    // is logged, and the object is deleted instead of stored.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("cannot clear"));
    EXPECT_EQ(ReferencePool::UnusedCount<Stubborn>(), 0u);
    EXPECT_EQ(ReferencePool::UsingCount<Stubborn>(), 0u);
    EXPECT_EQ(destroyed.load(), 1);
}

TEST_F(ReferencePoolTest, ClearAndWorldResetFreeReleasedObjectsButNotHeldOnes) {
    auto held = ReferencePool::Acquire<Note>();
    held->value = 3;
    {
        auto a = ReferencePool::Acquire<Note>();
        auto b = ReferencePool::Acquire<Note>();
    }
    ReferencePool::Clear();
    EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 0u);
    // These are a and b, which were released at the end of the block. The held object is neither
    // destroyed nor changed.
    EXPECT_EQ(destroyed.load(), 2);
    EXPECT_EQ(held->value, 3);
    EXPECT_EQ(ReferencePool::UsingCount<Note>(), 1u);

    // Now released, the third object is in the pool when the world resets, so destroyed goes from
    // 2 to 3.
    held.reset();
    EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 1u);
    engine::Engine::ResetWorld();
    EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 0u);
    EXPECT_EQ(destroyed.load(), 3);
}

TEST_F(ReferencePoolTest, ThreadsNeverShareAnObjectAndAlwaysGetItCleared) {
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 2000;
    std::atomic<int> shared{0};
    std::atomic<int> dirty{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < ROUNDS; ++i) {
                auto note = ReferencePool::Acquire<Note>();
                // exchange returns the old value, so true means that another thread has this
                // object right now.
                if (note->held.exchange(true)) shared++;
                if (note->value != 0) dirty++;
                // Never zero, even for thread 0, so a missed Clear would show up as dirty at the
                // next holder.
                note->value = t + 1;
                // Must come before the handle is dropped at the end of the round: Clear does not
                // lower the flag, and the next holder would count the object as shared.
                note->held = false;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(shared.load(), 0);
    EXPECT_EQ(dirty.load(), 0);
    EXPECT_EQ(ReferencePool::UsingCount<Note>(), 0u);
    // Each thread holds one object at a time, so 8000 rounds need at most four objects.
    EXPECT_LE(ReferencePool::UnusedCount<Note>(), static_cast<size_t>(THREADS));
    EXPECT_GE(ReferencePool::UnusedCount<Note>(), 1u);
}

}  // namespace reference_pool_test
