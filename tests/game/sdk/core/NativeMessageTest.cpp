// Native messages and their payload conversions, the pending callbacks' dispatch through a
// scheduler, and the disposable set under reentry and threads.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/sdk/core/CoreEnums.h"
#include "game/sdk/core/DisposableManager.h"
#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/IScheduler.h"
#include "game/sdk/core/Message.h"
#include "game/sdk/core/NativeDataWriter.h"
#include "game/sdk/core/NullEngineAgentDisposable.h"
#include "game/sdk/core/RunT0.h"
#include "game/sdk/core/RunT1.h"

namespace {

using Fernvale::Bytes;
using Fernvale::Message;
using Fernvale::NullableBytes;
using Fernvale::NullableString;

// Exercises native messages, the callbacks that hand work to a scheduler, and the set that
// disposes handles. Number is a one-integer record whose default of -7 shows whether its Reader
// ran. ManualScheduler leaves the timing to the test: onThread decides what it reports about the
// current thread, and Drain runs what was queued. Handle counts its disposals and can run a hook
// inside Dispose, so a test can re-enter the manager or throw in the middle of Clear. Tests share
// no state; each builds its own scheduler, manager and handles.
struct Number : Fernvale::INativeData {
    void Reader(Fernvale::NativeDataReader& reader) override { value = reader.ReadInt(); }
    void Writer(Fernvale::NativeDataWriter& writer) const override { writer.Write(value); }
    std::int32_t value = -7;
};

// A scheduler whose thread is a switch; queued steps wait for Drain.
class ManualScheduler : public Fernvale::IScheduler {
public:
    bool EqSchedulerThread() const override { return onThread; }
    // The step holds copies of the listener pointer and the message, so both stay alive until
    // Drain even if the caller has gone.
    void IntoMessageQueue(std::shared_ptr<Fernvale::IMessageCallback> listener, Message message) override {
        queue.push_back([listener, message] { listener->OnMessageReceived(message); });
    }
    void IntoQueue(std::function<void()> action) override { queue.push_back(std::move(action)); }
    void Drain() {
        // The queue is moved out before the loop, so a step that queues another adds to the
        // emptied member and not to the vector being walked. The new step waits for the next
        // Drain.
        auto steps = std::move(queue);
        for (auto& step : steps) step();
    }
    bool onThread = false;
    std::vector<std::function<void()>> queue;
};

TEST(NativeMessage, PayloadFromNativeMemory) {
    const std::uint8_t memory[] = {1, 2, 3};
    EXPECT_EQ(Message(1, 0, Message::TypeBytes, memory, 3).RawData, (Bytes{1, 2, 3}));
    // Length 0 with a real pointer gives a payload that is present and empty. A negative length or
    // a null pointer gives no payload at all, and the two results must stay distinct.
    EXPECT_EQ(Message(1, 0, Message::TypeBytes, memory, 0).RawData, Bytes());
    EXPECT_FALSE(Message(1, 0, Message::TypeBytes, memory, -1).RawData.has_value());
    EXPECT_FALSE(Message(1, 0, Message::TypeBytes, nullptr, 3).RawData.has_value());
}

TEST(NativeMessage, CovertDataByPayloadKind) {
    // 0xFF can't occur in UTF-8, so the decoder puts U+FFFD in its place, the bytes EF BF BD
    // expected below.
    const Message text(1, 0, Message::TypeString, Bytes{'h', 'i', 0xFF});
    EXPECT_EQ(text.CovertData<NullableString>(), "hi\xEF\xBF\xBD");
    EXPECT_FALSE(Message(1, 0, Message::TypeString, std::nullopt).CovertData<NullableString>().has_value());
    EXPECT_EQ(Message(1, 0, Message::TypeBytes, Bytes{9}).CovertData<NullableBytes>(), Bytes{9});
    // The type wins over the payload: the byte 9 is there, yet a TypeNothing message converts to
    // null.
    EXPECT_FALSE(Message(1, 0, Message::TypeNothing, Bytes{9}).CovertData<NullableString>().has_value());

    struct Case {
        Message message;
        std::function<void(const Message&)> convert;
        std::string error;
    };
    // Each row asks for a conversion that its message's type forbids. The number ending some texts
    // is the message's own type, 1 for text and 2 for bytes; 5 is a type the conversion doesn't
    // know.
    const Case cases[] = {
        {text, [](const Message& m) { m.CovertData<NullableBytes>(); }, "Input Type is error.type code: 1"},
        {Message(1, 0, Message::TypeBytes, Bytes{}), [](const Message& m) { m.CovertData<NullableString>(); },
         "Input Type is error.type code: 2"},
        {Message(1, 0, Message::TypeNativeData, Bytes{}), [](const Message& m) { m.CovertData<NullableBytes>(); },
         "please call CovertNativeData"},
        {Message(1, 0, 5, Bytes{}), [](const Message& m) { m.CovertData<NullableBytes>(); }, "type error.type code: 5"},
        {text, [](const Message& m) { m.CovertNativeData<Number>(); }, "type is not NativeData"},
    };
    for (const Case& c : cases) {
        try {
            c.convert(c.message);
            // ADD_FAILURE records the failure without throwing, so a conversion that wrongly
            // succeeds is reported and the remaining rows still run.
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST(NativeMessage, CovertNativeDataReadsTheBodyWithoutPresenceByte) {
    // The four bytes are the little-endian integer 5 and nothing else. If the conversion expected
    // a presence byte first, it would use up the 5 and leave ReadInt a byte short.
    const auto record = Message(1, 0, Message::TypeNativeData, Bytes{5, 0, 0, 0}).CovertNativeData<Number>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->value, 5);
    EXPECT_EQ(Message(1, 0, Message::TypeNativeData, std::nullopt).CovertNativeData<Number>(), nullptr);
    // One byte is too few for ReadInt, and the error comes out of CovertNativeData. Null is the
    // result for an absent payload, not for a damaged one.
    EXPECT_THROW(Message(1, 0, Message::TypeNativeData, Bytes{5}).CovertNativeData<Number>(), std::out_of_range);
}

TEST(NativeMessage, ToStringText) {
    EXPECT_EQ(Message(7, 0, Message::TypeNothing, std::nullopt).ToString(),
              "{ \"Key\": 7, \"State\": 0, \"Type\": 3, \"RawData\": null}");
    EXPECT_EQ(Message(7, 0, Message::TypeBytes, Bytes{0x01, 0x0A}).ToString(),
              "{ \"Key\": 7, \"State\": 0, \"Type\": 2, \"RawData\": \"01-0A\"}");
    EXPECT_EQ(Message(-1, 2, Message::TypeString, Bytes{'a', '"'}).ToString(),
              "{ \"Key\": -1, \"State\": 2, \"Type\": 1, \"RawData\": \"a\"\"}");
}

TEST(PendingCallback, RunT0RunsAtOnceOnTheSchedulersThreadAndQueuesOtherwise) {
    int calls = 0;
    // Without a scheduler the action runs inside Run, on the caller's thread.
    Fernvale::RunT0 direct([&] { ++calls; }, nullptr, nullptr);
    direct.Run(nullptr, 0);
    EXPECT_EQ(calls, 1);

    auto scheduler = std::make_shared<ManualScheduler>();
    Fernvale::RunT0 queued([&] { ++calls; }, std::make_shared<Fernvale::NullEngineAgentDisposable>(), scheduler);
    // onThread is still false, so Run only queues: calls stays at 1 until Drain makes it 2. With
    // onThread set, the next Run reaches 3 directly, and the empty queue shows that it wasn't
    // queued as well.
    queued.Run(nullptr, 0);
    EXPECT_EQ(calls, 1);
    scheduler->Drain();
    EXPECT_EQ(calls, 2);
    scheduler->onThread = true;
    queued.Run(nullptr, 0);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(scheduler->queue.empty());
    EXPECT_TRUE(queued.Disposable()->Disposed());

    // Only the missing action is refused here; the first callback of this test was built with a
    // null disposable and a null scheduler.
    EXPECT_THROW(Fernvale::RunT0(nullptr, nullptr, nullptr), std::invalid_argument);
    EXPECT_THROW(Fernvale::RunT1<Number>(nullptr, nullptr, nullptr), std::invalid_argument);
}

TEST(PendingCallback, RunT1ValueFromNativeMemory) {
    std::vector<std::shared_ptr<Number>> values;
    auto scheduler = std::make_shared<ManualScheduler>();
    Fernvale::RunT1<Number> run([&](std::shared_ptr<Number> v) { values.push_back(v); }, nullptr, scheduler);
    const std::uint8_t memory[] = {9, 0, 0, 0};
    // Three inputs, three results in queue order: null memory gives a null record even with length
    // 4, length 0 gives a default record, and four bytes give 9.
    run.Run(nullptr, 4);
    run.Run(memory, 0);
    run.Run(memory, 4);
    EXPECT_TRUE(values.empty());
    scheduler->Drain();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], nullptr);
    ASSERT_NE(values[1], nullptr);
    EXPECT_EQ(values[1]->value, -7);  // an empty record: nothing read
    EXPECT_EQ(values[2]->value, 9);

    // A failing Reader reaches the caller and the action is not called.
    EXPECT_THROW(run.Run(memory, 3), std::out_of_range);
    // The record is read in Run itself, before anything is queued, so bad bytes leave no step
    // behind for a later Drain.
    EXPECT_TRUE(scheduler->queue.empty());
}

class Handle : public Fernvale::IEngineAgentDisposable {
public:
    explicit Handle(std::function<void()> onDispose = {}) : onDispose_(std::move(onDispose)) {}
    bool Disposed() const override { return disposed_; }
    void Dispose() override {
        ++disposals;
        disposed_ = true;
        // The hook runs last, so a hook that throws or re-enters the manager finds the handle
        // already counted and marked as disposed.
        if (onDispose_) onDispose_();
    }
    // Atomic because several threads may call Clear at once in the threaded test.
    std::atomic<int> disposals = 0;

private:
    std::atomic<bool> disposed_ = false;
    std::function<void()> onDispose_;
};

TEST(DisposableSet, ClearDisposesWhatIsLiveAndEmptiesTheSet) {
    Fernvale::DisposableManager manager;
    auto live = std::make_shared<Handle>();
    auto done = std::make_shared<Handle>();
    // Disposed once by hand, so a count still at 1 after Clear proves that Clear skipped it.
    done->Dispose();
    manager.Add(live);
    manager.Add(live);
    manager.Add(done);
    manager.Add(nullptr);
    manager.Remove(nullptr);
    // Two entries: the second Add of live changes nothing, and null is neither stored nor an
    // error.
    EXPECT_EQ(manager.Count(), 2u);
    manager.Clear();
    EXPECT_EQ(live->disposals, 1);
    EXPECT_EQ(done->disposals, 1);
    EXPECT_EQ(manager.Count(), 0u);
    EXPECT_TRUE(Fernvale::NullEngineAgentDisposable().Disposed());
}

TEST(DisposableSet, ADisposeThatRemovesItselfDuringClear) {
    Fernvale::DisposableManager manager;
    std::shared_ptr<Handle> self;
    // self is captured by reference because it is still null here. The hook reads it during Clear,
    // when the assignment is complete; a copy would hold null and remove nothing.
    self = std::make_shared<Handle>([&] { manager.Remove(self); });
    // This hook adds a new handle while Clear is running. The final count of 0 means that the late
    // arrival leaves the set too.
    auto other = std::make_shared<Handle>([&] { manager.Add(std::make_shared<Handle>()); });
    manager.Add(self);
    manager.Add(other);
    manager.Clear();
    EXPECT_EQ(self->disposals, 1);
    EXPECT_EQ(other->disposals, 1);
    EXPECT_EQ(manager.Count(), 0u);
}

TEST(DisposableSet, AFailingDisposeStopsThePassAndKeepsTheHandles) {
    Fernvale::DisposableManager manager;
    // Both handles throw, so the result is the same whichever one the set visits first.
    manager.Add(std::make_shared<Handle>([] { throw std::runtime_error("native refused"); }));
    manager.Add(std::make_shared<Handle>([] { throw std::runtime_error("native refused"); }));
    EXPECT_THROW(manager.Clear(), std::runtime_error);
    EXPECT_EQ(manager.Count(), 2u);
    // The lock was released: another thread can still use the set.
    std::thread([&] { manager.Add(std::make_shared<Handle>()); }).join();
    // Two kept and one new. A second thread is needed for this check, since a re-entrant lock
    // would admit the clearing thread even while held.
    EXPECT_EQ(manager.Count(), 3u);
}

TEST(DisposableSet, ThreadsAddRemoveAndClearTogether) {
    Fernvale::DisposableManager manager;
    std::vector<std::shared_ptr<Handle>> all;
    for (int i = 0; i < 4 * 500; ++i) all.push_back(std::make_shared<Handle>());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop goes on changing it. Thread t works on handles t * 500 to t
        // * 500 + 499, but its Clear calls also reach handles that other threads added.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                const auto& h = all[t * 500 + i];
                manager.Add(h);
                if (i % 3 == 0) manager.Remove(h);
                if (i % 50 == 0) manager.Clear();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Collects the handles added after the last Clear inside the threads.
    manager.Clear();
    EXPECT_EQ(manager.Count(), 0u);
    // At most one, not exactly one: a handle removed before a Clear reached it stays at 0. A count
    // of 2 would mean that two Clear calls disposed the same handle.
    for (const auto& h : all) EXPECT_LE(h->disposals, 1);
}

TEST(CoreEnums, NumbersAreTheNativeSidesOwn) {
    EXPECT_EQ(static_cast<int>(Fernvale::AdsState::Failed), -1);
    // Joining two platforms gives 10, binary 1010, so the operator has to keep the bits of both.
    EXPECT_EQ(static_cast<int>(Fernvale::EventPlatform::Firebase | Fernvale::EventPlatform::Quorlan), 10);
    EXPECT_EQ(static_cast<int>(Fernvale::LoginState::Cancel), 2);
}

}  // namespace
