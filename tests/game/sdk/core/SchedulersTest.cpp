// The two main-thread schedulers: what runs when, on which thread, and how many messages
// the component lets through a frame.
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MainThread.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/sdk/core/EngineSchedulerBehaviour.h"
#include "game/sdk/core/EngineSchedulerNet.h"
#include "game/sdk/core/InternalEngineContext.h"
#include "game/sdk/core/RunT0.h"
#include "game/sdk/core/Schedulers.h"
#include "tests/support/WorldTest.h"

namespace fernvale_scheduler_test {

using Fernvale::EngineSchedulerBehaviour;
using Fernvale::InternalEngineContext;
using Fernvale::Message;
using Fernvale::Schedulers;

// Drives the two schedulers through simulated frames: a test queues messages or actions, Frames(n)
// moves the game loop on, and a shared Listener shows which keys arrived and on which thread. The
// component scheduler takes at most three queue entries a frame and refuses plain actions, while
// the net scheduler posts both kinds to the main thread with no such limit. The fixture installs
// the engine's synchronization context before a test and puts the earlier pointer back afterwards,
// because that pointer is static and would otherwise leak into the next test.
Message Numbered(int key) { return Message(key, 0, Message::TypeNothing, std::nullopt); }

// Records the keys it receives and the thread they came on; can be told to fail on a key.
class Listener : public Fernvale::IMessageCallback {
public:
    void OnMessageReceived(const Message& message) override {
        std::lock_guard lock(mutex);
        keys.push_back(message.Key);
        threads.push_back(std::this_thread::get_id());
        // The throw comes after the key is stored, so a failing key still shows up in Keys().
        // Unwinding releases the mutex.
        if (message.Key == failOn) throw std::runtime_error("listener failed");
    }
    // Hands out a copy taken under the lock, so the caller can compare it without holding the
    // mutex.
    std::vector<int> Keys() {
        std::lock_guard lock(mutex);
        return keys;
    }
    std::mutex mutex;
    std::vector<int> keys;
    std::vector<std::thread::id> threads;
    // The tests use keys from 0 up, so -1 matches none of them and the listener does not fail by
    // default.
    int failOn = -1;
};

class SchedulersTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        InternalEngineContext::Install();
    }
    void TearDown() override {
        InternalEngineContext::EngineSyncContext = saved;
        WorldTest::TearDown();
    }
    // Initialized when the fixture object is built, which is before SetUp() runs, so it holds the
    // pointer from before Install().
    engine::SynchronizationContext* saved = InternalEngineContext::EngineSyncContext;
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

using V = std::vector<int>;

TEST_F(SchedulersTest, ComponentDeliversThreeMessagesAFrameInOrder) {
    auto scheduler = Schedulers::MainBehaviour();
    for (int key = 1; key <= 5; ++key) scheduler->IntoMessageQueue(listener, Numbered(key));
    EXPECT_TRUE(listener->Keys().empty()) << "nothing is delivered inside the call";
    Frames(1);
    EXPECT_EQ(listener->Keys(), (V{1, 2, 3}));
    Frames(1);
    EXPECT_EQ(listener->Keys(), (V{1, 2, 3, 4, 5}));
    for (auto id : listener->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(SchedulersTest, ComponentDropsMessagesOfGoneListenersButCountsThem) {
    auto scheduler = Schedulers::MainBehaviour();
    auto gone = std::make_shared<Listener>();
    scheduler->IntoMessageQueue(gone, Numbered(1));
    scheduler->IntoMessageQueue(nullptr, Numbered(2));
    scheduler->IntoMessageQueue(listener, Numbered(3));
    scheduler->IntoMessageQueue(listener, Numbered(4));
    // Drops the last strong reference the test holds. Message 1 can only be discarded if the queue
    // does not keep its listener alive.
    gone.reset();
    // The queue holds 1 (gone), 2 (null), 3 and 4. This frame uses up the first three entries and
    // delivers only 3, so 4 has to wait for the next one.
    Frames(1);
    EXPECT_EQ(listener->Keys(), (V{3})) << "the two dropped entries used two of the frame's three";
    Frames(1);
    EXPECT_EQ(listener->Keys(), (V{3, 4}));
}

TEST_F(SchedulersTest, FailingListenerEndsTheFramesDrain) {
    auto scheduler = Schedulers::MainBehaviour();
    listener->failOn = 1;
    for (int key = 1; key <= 4; ++key) scheduler->IntoMessageQueue(listener, Numbered(key));
    // Key 1 is recorded and then throws, which leaves 2, 3 and 4 queued. The next frame takes
    // exactly those three, and message 1 is not tried again.
    Frames(1);
    EXPECT_EQ(listener->Keys(), (V{1}));
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
    Frames(1);
    EXPECT_EQ(listener->Keys(), (V{1, 2, 3, 4}));
}

TEST_F(SchedulersTest, ComponentRefusesPlainActions) {
    auto scheduler = Schedulers::MainBehaviour();
    bool ran = false;
    try {
        scheduler->IntoQueue([&] { ran = true; });
        ADD_FAILURE() << "accepted an action";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "UnSupported, Please use Schedulers.MainNet.");
    }
    // Frames run after the refusal to show that the action was not queued on the way to the
    // exception either.
    Frames(2);
    EXPECT_FALSE(ran);
}

TEST_F(SchedulersTest, ComponentLivesOnAPersistentObjectAndIsRemadeWhenDestroyed) {
    auto first = Schedulers::MainBehaviour();
    EXPECT_EQ(Schedulers::MainBehaviour(), first);
    auto* component = EngineSchedulerBehaviour::EngineMainScheduler();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->gameObject()->name(), "MessageFlowScheduler");
    EXPECT_TRUE(engine::World::IsPersistent(component->gameObject()));
    EXPECT_TRUE(first->EqSchedulerThread());
    // The answer depends on the calling thread, so the same scheduler says true here and false
    // inside the async task.
    EXPECT_FALSE(std::async(std::launch::async, [&] { return first->EqSchedulerThread(); }).get());

    first->IntoMessageQueue(listener, Numbered(1));
    // Destruction takes effect only at the end of the frame, so message 1 still goes out during
    // the Frames(1) below.
    engine::World::Destroy(component->gameObject());
    Frames(1);
    auto second = Schedulers::MainBehaviour();
    EXPECT_NE(second, first);
    // The shared pointer keeps the first scheduler valid after its object is gone. Message 2 goes
    // into a queue that no frame drains any more.
    first->IntoMessageQueue(listener, Numbered(2));
    second->IntoMessageQueue(listener, Numbered(3));
    Frames(2);
    EXPECT_EQ(listener->Keys(), (V{1, 3}))
        << "the object lives out its last frame; then its queue is lost, and adding to it harms nothing";
}

TEST_F(SchedulersTest, ThreadsAddToTheComponentConcurrentlyAndKeepTheirOrder) {
    auto scheduler = Schedulers::MainBehaviour();
    constexpr int threads = 4, each = 30;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            // The key carries the thread and its own counter: the sixth message of thread 2 is
            // 2005. This works while each stays below 1000.
            for (int i = 0; i < each; ++i) scheduler->IntoMessageQueue(listener, Numbered(t * 1000 + i));
        });
    }
    for (auto& thread : pool) thread.join();
    // 4 * 30 = 120 messages need 40 frames at three a frame. After 39 frames 117 have arrived, and
    // the last frame brings the remaining three.
    Frames(threads * each / 3 - 1);
    EXPECT_EQ(listener->Keys().size(), size_t(threads * each - 3)) << "three a frame, however many wait";
    Frames(1);
    std::vector<int> next(threads, 0);
    // Threads may interleave freely, so only the order within a thread is checked: key 2005 passes
    // only when next[2] has reached 5.
    for (int key : listener->Keys()) EXPECT_EQ(key % 1000, next[key / 1000]++) << "in each thread's order";
    EXPECT_EQ(next, std::vector<int>(threads, each));
}

TEST_F(SchedulersTest, MainBehaviourIsFirstMadeOnTheMainThread) {
    // get() rethrows the task's exception on this thread, where EXPECT_THROW can see it.
    EXPECT_THROW(std::async(std::launch::async, [] { return Schedulers::MainBehaviour(); }).get(), std::logic_error);
    auto made = Schedulers::MainBehaviour();
    EXPECT_EQ(std::async(std::launch::async, [] { return Schedulers::MainBehaviour(); }).get(), made);
}

TEST_F(SchedulersTest, NetPostsEveryStepToALaterFrameInPostingOrder) {
    auto scheduler = Schedulers::MainNet();
    std::vector<int> order;
    // Here null input is ignored outright, whereas the component lets a null listener use up one
    // of the frame's entries.
    scheduler->IntoQueue(nullptr);
    scheduler->IntoMessageQueue(nullptr, Numbered(0));
    EXPECT_EQ(engine::MainThread::PendingCount(), 0u) << "no action, no listener: nothing posted";

    scheduler->IntoQueue([&] { order.push_back(1); });
    scheduler->IntoMessageQueue(listener, Numbered(2));
    scheduler->IntoQueue([&] { order.push_back(3); });
    for (int key = 10; key < 20; ++key) scheduler->IntoMessageQueue(listener, Numbered(key));
    EXPECT_TRUE(order.empty()) << "never inside the call, even on the main thread";
    EXPECT_TRUE(listener->Keys().empty());
    Frames(1);
    EXPECT_EQ(order, (V{1, 3}));
    EXPECT_EQ(listener->Keys(), (V{2, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})) << "no limit a frame";
}

TEST_F(SchedulersTest, NetRunsWorkFromAPoolThreadOnTheMainThread) {
    auto scheduler = Schedulers::MainNet();
    EXPECT_TRUE(scheduler->EqSchedulerThread());
    std::thread::id ranOn;
    std::async(std::launch::async, [&] {
        EXPECT_FALSE(scheduler->EqSchedulerThread());
        scheduler->IntoQueue([&] { ranOn = std::this_thread::get_id(); });
        scheduler->IntoMessageQueue(listener, Numbered(7));
    }).get();
    Frames(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(listener->Keys(), (V{7}));
    EXPECT_EQ(listener->threads.at(0), std::this_thread::get_id());
}

TEST_F(SchedulersTest, ThreadsAskingForMainNetAtOnceGetTheSameInstance) {
    // Works as a starting gate: the tasks block on copies of the shared future until set_value(),
    // so that their first calls to MainNet() compete.
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    std::vector<std::future<std::shared_ptr<Fernvale::IScheduler>>> askers;
    for (int t = 0; t < 8; ++t) {
        askers.push_back(std::async(std::launch::async, [start] {
            start.wait();
            return Schedulers::MainNet();
        }));
    }
    go.set_value();
    for (auto& asker : askers) EXPECT_EQ(asker.get(), Schedulers::MainNet());
    EXPECT_EQ(Fernvale::EngineSchedulerNet::EngineMainScheduler(), Schedulers::MainNet());
}

TEST_F(SchedulersTest, PendingCallbackFromANativeThreadHopsThroughMainNetOnly) {
    std::thread::id ranOn;
    Fernvale::RunT0 viaNet([&] { ranOn = std::this_thread::get_id(); }, nullptr, Schedulers::MainNet());
    Fernvale::RunT0 viaComponent([] {}, nullptr, Schedulers::MainBehaviour());
    std::async(std::launch::async, [&] {
        viaNet.Run(nullptr, 0);
        // The component refuses plain actions, and that refusal surfaces in the thread that calls
        // Run.
        EXPECT_THROW(viaComponent.Run(nullptr, 0), std::logic_error);
    }).get();
    // A default-constructed thread id stands for no thread, so equality means that the callback
    // has not run yet.
    EXPECT_EQ(ranOn, std::thread::id()) << "queued, not run on the native thread";
    Frames(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(SchedulersTest, NetWithoutACapturedContextRefusesToPost) {
    // MainNet() can still be obtained without a context. Only posting throws, and TearDown()
    // restores the pointer.
    InternalEngineContext::EngineSyncContext = nullptr;
    auto scheduler = Schedulers::MainNet();
    EXPECT_FALSE(scheduler->EqSchedulerThread());
    EXPECT_THROW(scheduler->IntoQueue([] {}), std::logic_error);
    EXPECT_EQ(engine::MainThread::PendingCount(), 0u);
}

}  // namespace fernvale_scheduler_test
