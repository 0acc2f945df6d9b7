/*
 * Imitates an SDK that answers from its own thread while keeping the timing repeatable. Calls such
 * as ShowAd and SendAdEvent queue work with a frame count; RunQueuedWork, meant to run once per
 * frame, moves the due work to a new thread and waits for it. Ad events go to the registered
 * listener, and results and the end of the launch flow go out as engine messages. Tracked events
 * and reports are only recorded, to be read back later.
 */
#include "device/sdk/Sdk.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "device/Phone.h"
#include "engine/android/NativeMessage.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace device {

namespace {

// A long host run must not grow the records without end; tests never come near it.
constexpr std::size_t MAX_RECORDS = 100000;

// At the limit the older half is dropped in one go: 100000 records become 50000, then the new one
// is added. Removing one at a time would shift the whole list on each call.
template <class T>
void Append(std::vector<T>& records, T record) {
    if (records.size() >= MAX_RECORDS) records.erase(records.begin(), records.begin() + MAX_RECORDS / 2);
    records.push_back(std::move(record));
}

// Work for the SDK's thread and the frames until it runs.
struct Queued {
    std::function<void()> work;
    int frames = 1;
};

// The mutex is not recursive, so a function holding it must let go before calling another that
// locks, or it deadlocks.
struct State {
    std::mutex mutex;
    std::shared_ptr<engine::android::JavaProxy> listener;
    std::optional<double> launchDue;  // real time at which the running launch flow ends
    std::vector<Queued> queued;
    std::vector<TrackedEvent> tracked;
    std::vector<std::string> reports;
    std::vector<std::thread> threads;
};

State& S() {
    static State state;
    return state;
}

std::string AdRecord(const std::string& type, const SdkAdScript& ad) {
    nlohmann::ordered_json record;
    record["type"] = type;
    record["networkName"] = ad.networkName;
    record["adUnitId"] = ad.adUnitId;
    record["ecpm"] = ad.ecpm;
    return record.dump();
}

void DeliverAdEvent(const std::string& text) {
    // The listener is looked up at delivery, so an event queued earlier reaches whichever one is
    // registered by then.
    engine::android::InvokeProxy(Sdk::AdEventListener(), "onAdEvent", {engine::android::JavaValue(text)});
}

}  // namespace

void Sdk::Reset() {
    // Joined before locking, because running work needs the same mutex and could otherwise add
    // records after the lists were cleared.
    JoinThreads();
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.listener.reset();
    s.launchDue.reset();
    s.queued.clear();
    s.tracked.clear();
    s.reports.clear();
}

std::vector<TrackedEvent> Sdk::TrackedEvents() {
    std::lock_guard lock(S().mutex);
    return S().tracked;
}

void Sdk::ClearTrackedEvents() {
    std::lock_guard lock(S().mutex);
    S().tracked.clear();
}

std::vector<std::string> Sdk::ReportedExceptions() {
    std::lock_guard lock(S().mutex);
    return S().reports;
}

bool Sdk::HasAdEventListener() { return AdEventListener() != nullptr; }

bool Sdk::LaunchRunning() {
    std::lock_guard lock(S().mutex);
    return S().launchDue.has_value();
}

void Sdk::SendAdEvent(std::string text) {
    QueueOnSdkThread([text = std::move(text)] { DeliverAdEvent(text); });
}

void Sdk::SendResult(const std::string& identifier, const std::string& value) {
    SendRawResult(Payload(identifier, value));
}

void Sdk::SendRawResult(std::string text) { engine::android::SendMessage(RECEIVER, ON_RESULT, std::move(text)); }

// Gives {"identifier":"a","value":"b"} for "a" and "b". For ad events the value is itself a JSON
// text, so it is escaped inside the outer one and has to be parsed a second time.
std::string Sdk::Payload(const std::string& identifier, const std::string& value) {
    nlohmann::ordered_json payload;
    payload["identifier"] = identifier;
    payload["value"] = value;
    return payload.dump();
}

void Sdk::RunQueuedWork() {
    Tick();
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(S().mutex);
        std::vector<Queued>& queued = S().queued;
        // Due work leaves in queue order; the rest waits one frame less.
        std::erase_if(queued, [&work](Queued& q) {
            // Work queued with 1 runs at the next call, with 3 at the third.
            if (--q.frames > 0) return false;
            work.push_back(std::move(q.work));
            return true;
        });
    }
    if (work.empty()) return;
    // Runs without the lock, since the steps fetch the listener and may queue more. Whatever they
    // queue waits for a later call, because the due work has already been taken out.
    std::thread thread([work = std::move(work)] {
        // Nothing may unwind out of the thread; a failing step is logged and the rest go on.
        for (const auto& step : work) engine::GuardedCall("device.Sdk", step);
    });
    {
        std::lock_guard lock(S().mutex);
        S().threads.push_back(std::move(thread));
    }
    // The frame's updates start only once the SDK has spoken: what it handed over lands
    // in this frame, not in a frame that depends on the thread's speed.
    JoinThreads();
}

void Sdk::JoinThreads() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(S().mutex);
        // The threads are swapped out so that the join happens without the lock; joining while
        // holding it would block a thread that needs the mutex to finish.
        threads.swap(S().threads);
    }
    for (auto& thread : threads) {
        if (thread.joinable()) thread.join();
    }
}

void Sdk::SetAdEventListener(std::shared_ptr<engine::android::JavaProxy> listener) {
    std::lock_guard lock(S().mutex);
    S().listener = std::move(listener);
}

std::shared_ptr<engine::android::JavaProxy> Sdk::AdEventListener() {
    std::lock_guard lock(S().mutex);
    return S().listener;
}

// A negative delay starts nothing, so no completion message follows. With a delay of 2 at time 10
// the flow is due at 12, and another call at 11 does not move that.
void Sdk::StartLaunch() {
    const double delay = Phone::Script().sdk.launchDelay;
    std::lock_guard lock(S().mutex);
    // One flow at a time: a second "launch" while it runs joins the running one.
    if (S().launchDue || delay < 0) return;
    S().launchDue = engine::Time::realtimeSinceStartupAsDouble() + delay;
}

// Reads the script at once and queues the answers. A shown ad sends OnAdShown, OnAdRevenue,
// OnAdRewarded if the result is REWARD, OnAdClosed and then the result; one that fails sends
// OnAdFailedToShow and FAIL. A type absent from the script fails in the same way.
void Sdk::ShowAd(const std::string& type, const std::string& identifier) {
    const SdkScript script = Phone::Script().sdk;
    const auto found = script.ads.find(type);
    const SdkAdScript ad = found != script.ads.end() ? found->second : SdkAdScript{false, "FAIL", "", "", 0, "", 0};
    // An empty result means the caller hears nothing at all, neither an event nor a result.
    if (ad.result.empty()) return;
    QueueOnSdkThread([type, identifier, ad] {
        const std::string record = AdRecord(ad.servedType.empty() ? type : ad.servedType, ad);
        const bool shows = ad.ready && ad.result != "FAIL";
        if (!shows) {
            DeliverAdEvent(Payload("OnAdFailedToShow", record));
            SendResult(identifier, "FAIL");
            return;
        }
        DeliverAdEvent(Payload("OnAdShown", record));
        DeliverAdEvent(Payload("OnAdRevenue", record));
        auto end = [identifier, ad, record] {
            if (ad.result == "REWARD") DeliverAdEvent(Payload("OnAdRewarded", record));
            DeliverAdEvent(Payload("OnAdClosed", record));
            SendResult(identifier, ad.result);
        };
        // The closing part goes back into the queue and leaves the ad open for that many frames;
        // with 0 it follows at once on the same thread.
        if (ad.showFrames > 0) {
            QueueOnSdkThread(std::move(end), ad.showFrames);
        } else {
            end();
        }
    });
}

void Sdk::RecordTrackedEvent(TrackedEvent event) {
    std::lock_guard lock(S().mutex);
    Append(S().tracked, std::move(event));
}

void Sdk::RecordReport(std::string text) {
    std::lock_guard lock(S().mutex);
    Append(S().reports, std::move(text));
}

void Sdk::QueueOnSdkThread(std::function<void()> work, int frames) {
    std::lock_guard lock(S().mutex);
    S().queued.push_back({std::move(work), frames < 1 ? 1 : frames});
}

void Sdk::Tick() {
    {
        std::lock_guard lock(S().mutex);
        if (!S().launchDue || engine::Time::realtimeSinceStartupAsDouble() < *S().launchDue) return;
        // Cleared before the message goes out, so one flow reports its end once and a later
        // StartLaunch can begin a new one.
        S().launchDue.reset();
    }
    engine::android::SendMessage(RECEIVER, ON_LAUNCH_FLOW_COMPLETE, "");
}

}  // namespace device
