/*
 * Exercises the event pool's whole cycle: an event is acquired from ReferencePool, queued by Fire,
 * handed to its subscribers when a frame runs, then cleared and returned to the pool. Handlers
 * append short strings such as "a1" to a list in the fixture, so one comparison shows who was
 * called, with which event and in what order. The tests also cover identity when unsubscribing,
 * other threads, throwing handlers, changes made during dispatch and a world reset.
 */
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MainThread.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "framework/event/EventPool.h"
#include "tests/support/WorldTest.h"

namespace event_pool_test {

using framework::EventHandler;
using framework::EventId;
using framework::EventPool;
using framework::GameEventArgs;
using framework::ReferencePool;

// The clear counter is static because an event is out of the test's hands once fired. It counts
// over all instances, which lets a test tell that the pool took the event back.
struct Ping : GameEventArgs {
    int value = 0;
    static inline int clears = 0;
    int Id() const override { return EventId<Ping>(); }
    void Clear() override {
        value = 0;
        clears++;
    }
};

// Exists to supply a second event id, for checking that subscriptions and tokens of different ids
// stay apart.
struct Pong : GameEventArgs {
    int Id() const override { return EventId<Pong>(); }
    void Clear() override {}
};

const int PING = EventId<Ping>();

// The returned handle owns the event. Passing it to Fire or FireNow hands over that ownership, so
// a test must not keep using the event.
framework::Pooled<Ping> MakePing(int value) {
    auto e = ReferencePool::Acquire<Ping>();
    e->value = value;
    return e;
}

// A reference dynamic_cast throws std::bad_cast on another event type, so a wrongly routed event
// cannot be read as a Ping.
int ValueOf(const GameEventArgs& e) { return dynamic_cast<const Ping&>(e).value; }

// Records what it is handed; bound as a member to check unsubscribing by identity.
struct Listener {
    std::string name;
    // Not owned; it points at the fixture's list, which must outlive the listener.
    std::vector<std::string>* calls;
    void On(const void*, const GameEventArgs& e) { calls->push_back(name + std::to_string(ValueOf(e))); }
    // Has the same signature as On, so two bindings on one object can differ in the member alone.
    void Other(const void*, const GameEventArgs&) { calls->push_back(name + "-other"); }
};

// Notes in its Update whether this frame's event had already arrived.
class UpdateProbe : public engine::MonoBehaviour {
    ENGINE_OBJECT(UpdateProbe, engine::MonoBehaviour)
public:
    bool eventSeen = false;
    bool seenInUpdate = false;

protected:
    // Copies the flag as it stands at this moment, so the result is true only if the handler ran
    // before this Update.
    void Update() override { seenInUpdate = eventSeen; }
};
ENGINE_REGISTER(UpdateProbe, "Test.EventPoolUpdateProbe")

class EventPoolTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The counter is static and would otherwise carry over from the previous test.
        Ping::clears = 0;
        calls.clear();
    }

    // Every call builds a new handler, even for a name used before, which matters when
    // unsubscribing by handler. The lambda holds the fixture pointer and writes the name followed
    // by the event's value: "a" with value 1 becomes "a1".
    EventHandler Recorder(std::string name) {
        return
            [this, name](const void*, const GameEventArgs& e) { calls.push_back(name + std::to_string(ValueOf(e))); };
    }

    std::vector<std::string> calls;
};

using V = std::vector<std::string>;

TEST_F(EventPoolTest, EventIdIsOnePerClassAndStable) {
    EXPECT_EQ(EventId<Ping>(), PING);
    EXPECT_NE(EventId<Ping>(), EventId<Pong>());
    EXPECT_EQ(MakePing(0)->Id(), PING);
}

TEST_F(EventPoolTest, FiredEventWaitsForTheNextFrameAndReachesItsHandlersInSubscriptionOrder) {
    int sender = 0;
    const void* seenSender = nullptr;
    EventPool::Subscribe(PING, Recorder("a"));
    EventPool::Subscribe(PING, [&](const void* s, const GameEventArgs&) { seenSender = s; });
    EventPool::Subscribe(PING, Recorder("b"));
    // Must stay silent; an entry starting with "pong" would mean that ids were mixed up.
    EventPool::Subscribe(EventId<Pong>(), Recorder("pong"));

    EventPool::Fire(&sender, MakePing(1));
    EventPool::Fire(&sender, MakePing(2));
    EXPECT_TRUE(calls.empty()) << "Fire only queues";
    EXPECT_EQ(EventPool::QueuedCount(), 2u);

    Frames(1);
    EXPECT_EQ(calls, (V{"a1", "b1", "a2", "b2"})) << "events in fire order, handlers in subscription order";
    EXPECT_EQ(seenSender, &sender);
    EXPECT_EQ(EventPool::QueuedCount(), 0u);
    Frames(1);
    EXPECT_EQ(calls.size(), 4u) << "each event is dispatched once";
}

TEST_F(EventPoolTest, ComponentsSeeTheEventInTheUpdateOfTheFrameThatDispatchesIt) {
    auto* probe = engine::GameObject::Create("probe")->AddComponent<UpdateProbe>();
    EventPool::Subscribe(PING, [probe](const void*, const GameEventArgs&) { probe->eventSeen = true; });
    // No event has been fired yet, so an Update in this frame can only store false; a true result
    // has to come from the next one.
    Frames(1);
    EventPool::Fire(nullptr, MakePing(1));
    Frames(1);
    EXPECT_TRUE(probe->seenInUpdate);
}

TEST_F(EventPoolTest, DispatchedEventGoesBackToThePoolCleared) {
    // Kept only to compare addresses after the event has gone back to the pool.
    Ping* raw = nullptr;
    const auto token = EventPool::Subscribe(PING, [&](const void*, const GameEventArgs& e) {
        EXPECT_EQ(ValueOf(e), 5) << "not cleared before the handlers ran";
        raw = const_cast<Ping*>(dynamic_cast<const Ping*>(&e));
    });
    EventPool::Fire(nullptr, MakePing(5));
    EXPECT_EQ(ReferencePool::UsingCount<Ping>(), 1u);
    Frames(1);
    EXPECT_EQ(Ping::clears, 1);
    EXPECT_EQ(ReferencePool::UnusedCount<Ping>(), 1u);
    EXPECT_EQ(ReferencePool::UsingCount<Ping>(), 0u);
    // The acquired handle is a temporary, so the event returns to the pool when this statement
    // ends and is cleared once more. That makes the later count 3: the event with value 5, this
    // one, and the event with value 6.
    EXPECT_EQ(ReferencePool::Acquire<Ping>().get(), raw) << "the next Acquire reuses it";

    EventPool::Unsubscribe(PING, token);
    EventPool::Fire(nullptr, MakePing(6));  // no handler at all: still returned
    Frames(1);
    EXPECT_EQ(Ping::clears, 3);
    EXPECT_EQ(ReferencePool::UsingCount<Ping>(), 0u);
}

TEST_F(EventPoolTest, FireNowDispatchesAtOnceAndReleases) {
    EventPool::Subscribe(PING, Recorder("a"));
    // No frame is run in this test, so the handler must have finished by the time the call
    // returns.
    EventPool::FireNow(nullptr, MakePing(3));
    EXPECT_EQ(calls, (V{"a3"}));
    EXPECT_EQ(EventPool::QueuedCount(), 0u);
    EXPECT_EQ(Ping::clears, 1);
}

// Five handlers are subscribed and three removed, by token, by copy and by an equal binding. What
// remains is y's On and x's Other, each sharing one half of its identity with the removed binding
// of x's On.
TEST_F(EventPoolTest, UnsubscribeByTokenAndByHandlerIdentity) {
    Listener x{"x", &calls};
    Listener y{"y", &calls};
    const EventHandler free = Recorder("f");
    const auto token = EventPool::Subscribe(PING, Recorder("t"));
    EventPool::Subscribe(PING, free);
    EventPool::Subscribe(PING, EventHandler::Bind(&x, &Listener::On));
    EventPool::Subscribe(PING, EventHandler::Bind(&y, &Listener::On));
    EventPool::Subscribe(PING, EventHandler::Bind(&x, &Listener::Other));

    // The refusal must also leave the subscription in place, since the same token is accepted two
    // lines further on.
    EXPECT_FALSE(EventPool::Unsubscribe(EventId<Pong>(), token)) << "a token belongs to its id";
    EXPECT_FALSE(EventPool::Unsubscribe(PING, Recorder("f"))) << "a new handler from a function is another handler";
    EXPECT_TRUE(EventPool::Unsubscribe(PING, token));
    EXPECT_FALSE(EventPool::Unsubscribe(PING, token)) << "already gone";
    EXPECT_TRUE(EventPool::Unsubscribe(PING, EventHandler(free))) << "a copy is the same handler";
    EXPECT_TRUE(EventPool::Unsubscribe(PING, EventHandler::Bind(&x, &Listener::On)))
        << "a fresh binding of the same member on the same object";
    EXPECT_EQ(EventPool::SubscriberCount(PING), 2u);

    EventPool::Fire(nullptr, MakePing(1));
    Frames(1);
    EXPECT_EQ(calls, (V{"y1", "x-other"})) << "other objects and other members stay";
}

// One unsubscribe removes one entry, not all equal ones, so the handler is still called once.
TEST_F(EventPoolTest, SubscribingTheSameHandlerTwiceNeedsTwoUnsubscribes) {
    Listener x{"x", &calls};
    EventPool::Subscribe(PING, EventHandler::Bind(&x, &Listener::On));
    EventPool::Subscribe(PING, EventHandler::Bind(&x, &Listener::On));
    EXPECT_TRUE(EventPool::Unsubscribe(PING, EventHandler::Bind(&x, &Listener::On)));
    EventPool::FireNow(nullptr, MakePing(1));
    EXPECT_EQ(calls, (V{"x1"}));
}

TEST_F(EventPoolTest, EventsFiredOnOtherThreadsAreDispatchedOnTheMainThreadInOrder) {
    const auto mainId = std::this_thread::get_id();
    std::vector<int> values;
    bool offMain = false;
    EventPool::Subscribe(PING, [&](const void*, const GameEventArgs& e) {
        // Once true the flag stays true, so a single call on a wrong thread is enough to fail the
        // test.
        offMain = offMain || std::this_thread::get_id() != mainId;
        values.push_back(ValueOf(e));
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            // Values encode thread and position: 3007 is the event with index 7 from thread 3. The
            // check below recovers the two parts with / and % 1000.
            for (int i = 0; i < 250; ++i) EventPool::Fire(nullptr, MakePing(t * 1000 + i));
        });
    }
    // Joining first ensures that all 1000 events are queued before the one frame that has to
    // dispatch them.
    for (auto& th : threads) th.join();
    EXPECT_TRUE(values.empty());
    Frames(1);
    ASSERT_EQ(values.size(), 1000u);
    EXPECT_FALSE(offMain);
    // Starts at -1 so that each thread's index 0 passes the greater-than check. Order between
    // threads is left open, since their calls may interleave freely.
    std::vector<int> last(4, -1);
    for (int v : values) {
        EXPECT_GT(v % 1000, last[v / 1000]) << "one thread's events keep their order";
        last[v / 1000] = v % 1000;
    }
}

TEST_F(EventPoolTest, FireNowOffTheMainThreadIsQueuedWithAWarning) {
    EventPool::Subscribe(PING, Recorder("a"));
    std::thread([] { EventPool::FireNow(nullptr, MakePing(4)); }).join();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    Frames(1);
    EXPECT_EQ(calls, (V{"a4"}));
}

TEST_F(EventPoolTest, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    EventPool::Subscribe(PING, Recorder("a"));
    // Placed between two recorders, so "b1" proves that dispatch went on after the exception.
    EventPool::Subscribe(PING, [](const void*, const GameEventArgs&) { throw std::runtime_error("handler broke"); });
    EventPool::Subscribe(PING, Recorder("b"));
    EventPool::Fire(nullptr, MakePing(1));
    Frames(1);
    EXPECT_EQ(calls, (V{"a1", "b1"}));
    ASSERT_EQ(log.Count(engine::LogType::Exception), 1u);
    EXPECT_EQ(log.Messages(engine::LogType::Exception)[0], "handler broke");
    EXPECT_EQ(Ping::clears, 1) << "the event is still returned";
}

TEST_F(EventPoolTest, ChangesMadeByHandlersDuringDispatch) {
    const EventHandler late = Recorder("late");
    EventHandler victim = Recorder("victim");
    // Limits the changes to the first event. Without it the handler would subscribe another copy
    // of late and fire a further event on every call.
    bool once = true;
    EventPool::Subscribe(PING, [&](const void*, const GameEventArgs& e) {
        calls.push_back("first" + std::to_string(ValueOf(e)));
        if (!once) return;
        once = false;
        EventPool::Subscribe(PING, late);
        EventPool::Unsubscribe(PING, victim);
        EventPool::Fire(nullptr, MakePing(9));
    });
    EventPool::Subscribe(PING, victim);

    // Two events are queued so that one frame shows both sides: late misses event 1 but gets event
    // 2, and victim gets neither.
    EventPool::Fire(nullptr, MakePing(1));
    EventPool::Fire(nullptr, MakePing(2));
    Frames(1);
    // Subscribed during dispatch: not for the current event, from the next one on.
    // Unsubscribed during dispatch: not called again, not even for the current event.
    // Fired during dispatch: waits for the next frame.
    EXPECT_EQ(calls, (V{"first1", "first2", "late2"}));
    EXPECT_EQ(EventPool::QueuedCount(), 1u);
    Frames(1);
    EXPECT_EQ(calls, (V{"first1", "first2", "late2", "first9", "late9"}));
}

// The counts also show the order inside the reset: the queued event is released and cleared first,
// and only then is the pool emptied. The reverse order would leave one unused Ping behind.
TEST_F(EventPoolTest, WorldResetDropsSubscriptionsAndQueuedEvents) {
    EventPool::Subscribe(PING, Recorder("a"));
    EventPool::Fire(nullptr, MakePing(1));
    engine::Engine::ResetWorld();
    EXPECT_EQ(EventPool::SubscriberCount(PING), 0u);
    EXPECT_EQ(EventPool::QueuedCount(), 0u);
    EXPECT_EQ(Ping::clears, 1) << "the queued event went back to the pool";
    EXPECT_EQ(ReferencePool::UnusedCount<Ping>(), 0u) << "and the pool was emptied after";
    EXPECT_EQ(ReferencePool::UsingCount<Ping>(), 0u);
    Frames(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventPoolTest, ProgrammingErrorsThrow) {
    EXPECT_THROW(EventPool::Subscribe(PING, EventHandler()), std::invalid_argument);
    // The null event is what throws; a null sender is accepted, as the other tests show.
    EXPECT_THROW(EventPool::Fire(nullptr, nullptr), std::invalid_argument);
    EXPECT_THROW(EventPool::FireNow(nullptr, nullptr), std::invalid_argument);
}

}  // namespace event_pool_test
