// Scripting what a shown ad does: how long it stays on screen, which kind the SDK serves,
// and when the SDK thread's work lands in the frame.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "device/Phone.h"
#include "device/sdk/Sdk.h"
#include "engine/android/JavaClass.h"
#include "engine/android/JavaObject.h"
#include "engine/android/JavaProxy.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"
#include "tests/support/PhoneTest.h"

namespace sdk_ad_script_test {

using device::Phone;
using device::Sdk;
using engine::android::JavaValue;

// The identifiers of the ad events, in arrival order.
class EventProxy : public engine::android::JavaProxy {
public:
    // The dollar sign is Java's binary name for an interface nested in a class.
    EventProxy() : JavaProxy("com.corvane.ombrix_engine.EngineSdk$OnAdEventListener") {}
    // The payload is JSON whose "value" is itself JSON kept as text, hence the second parse. An
    // event with identifier OnAdShown and value {"type":"VIDEO"} is stored as "OnAdShown VIDEO".
    JavaValue Invoke(const std::string&, const std::vector<JavaValue>& args) override {
        const auto payload = nlohmann::json::parse(args.at(0).AsString());
        // An event may come in on the SDK's thread while a test reads the list on its own.
        std::lock_guard lock(mutex);
        seen.push_back(payload["identifier"].get<std::string>() + " " +
                       nlohmann::json::parse(payload["value"].get<std::string>())["type"].get<std::string>());
        return {};
    }
    // Hands over the events and empties the list, so each call returns what came in since the one
    // before.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(seen, {});
    }
    size_t Count() {
        std::lock_guard lock(mutex);
        return seen.size();
    }
    std::mutex mutex;
    std::vector<std::string> seen;
};

// Looks at the proxy from the frame's update.
class Watcher : public engine::MonoBehaviour {
    ENGINE_OBJECT(Watcher, engine::MonoBehaviour)
public:
    std::shared_ptr<EventProxy> proxy;
    std::vector<size_t> seenInUpdate;

protected:
    // The proxy has to be set before the first frame, since it is used here without a null check.
    void Update() override { seenInUpdate.push_back(proxy->Count()); }
};
ENGINE_REGISTER(Watcher, "Test.SdkAdScriptWatcher")

class SdkAdScriptTest : public testing_support::PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        sdk = engine::android::JavaClass("com.corvane.ombrix_engine.EngineSdk").New();
        sdk.Call("setOnAdEventListener", proxy);
    }
    void TearDown() override {
        // Comes before the phone is taken down, so that no SDK thread is still at work on it.
        Sdk::JoinThreads();
        PhoneTest::TearDown();
    }
    size_t DroppedResults() const {
        size_t n = 0;
        // No object here receives OnResult, so the engine's warning about the dropped message is
        // the evidence that the result was sent. The rfind at position 0 tests for a prefix, and a
        // match adds 1.
        for (const auto& m : log.Messages(engine::LogType::Warning))
            n += m.rfind("Native message OnResult dropped", 0) == 0;
        return n;
    }

    // Created with the fixture, so it exists when SetUp passes it to the SDK.
    std::shared_ptr<EventProxy> proxy = std::make_shared<EventProxy>();
    engine::android::JavaObject sdk;
};

TEST_F(SdkAdScriptTest, AdStaysOnScreenForTheScriptedFrames) {
    // With 2 frames on screen the ad opens in frame 1, stays silent in frame 2, closes in frame 3,
    // and its result arrives in frame 4.
    Phone::Edit([](device::PhoneScript& s) { s.sdk.ads["VIDEO"].showFrames = 2; });
    sdk.Call("showAd", "VIDEO", "id-1");
    Frames(1);
    EXPECT_EQ(proxy->Take(), (std::vector<std::string>{"OnAdShown VIDEO", "OnAdRevenue VIDEO"}));
    Frames(1);
    EXPECT_TRUE(proxy->Take().empty());
    EXPECT_EQ(DroppedResults(), 0u);
    Frames(1);
    EXPECT_EQ(proxy->Take(), (std::vector<std::string>{"OnAdRewarded VIDEO", "OnAdClosed VIDEO"}));
    Frames(1);
    EXPECT_EQ(DroppedResults(), 1u) << "the result follows the close";
}

TEST_F(SdkAdScriptTest, SdkMayServeAnotherKindThanTheOneAskedFor) {
    Phone::Edit([](device::PhoneScript& s) {
        // The events carry the kind that was served, not the one asked for. The result COMPLETE is
        // not a reward, so OnAdRewarded is missing below.
        s.sdk.ads["VIDEO"].servedType = "INTERSTITIAL";
        s.sdk.ads["VIDEO"].result = "COMPLETE";
    });
    sdk.Call("showAd", "VIDEO", "id-1");
    Frames(1);
    EXPECT_EQ(proxy->Take(), (std::vector<std::string>{"OnAdShown INTERSTITIAL", "OnAdRevenue INTERSTITIAL",
                                                       "OnAdClosed INTERSTITIAL"}));
}

TEST_F(SdkAdScriptTest, WorkOfTheSdkThreadIsDoneBeforeTheFramesUpdates) {
    auto* watcher = engine::GameObject::Create("watcher")->AddComponent<Watcher>();
    watcher->proxy = proxy;
    // 0 means not run yet, 1 run on the test's thread, 2 run on another one.
    std::atomic<int> ranOn{0};
    const auto main = std::this_thread::get_id();
    Sdk::QueueOnSdkThread([&] { ranOn = std::this_thread::get_id() == main ? 1 : 2; }, 3);
    sdk.Call("showAd", "INTERSTITIAL", "id-1");
    Frames(1);
    // The three are shown, revenue and closed, all in before this frame's update looked.
    EXPECT_EQ(watcher->seenInUpdate.back(), 3u) << "the update saw what the SDK sent this frame";
    Frames(1);
    EXPECT_EQ(ranOn, 0);
    Frames(1);
    EXPECT_EQ(ranOn, 2) << "three frames later, on the SDK's thread";
}

TEST_F(SdkAdScriptTest, AFreshWorldForgetsWhatTheSdkStillOwedTheOldOne) {
    int ran = 0;
    Sdk::QueueOnSdkThread([&ran] { ran += 1; }, 2);
    // Built by hand in the shape that Invoke parses, with the inner JSON escaped. No frame runs
    // before the reset, so the event is still waiting when the world goes.
    Sdk::SendAdEvent(R"({"identifier":"a","value":"{\"type\":\"VIDEO\"}"})");
    engine::Engine::ResetWorld();
    // One frame more than the delay of 2, so the work would have run by now had it survived the
    // reset.
    Frames(3);
    EXPECT_EQ(ran, 0) << "queued work of the old world never runs";
    EXPECT_FALSE(Sdk::HasAdEventListener()) << "the old world's listener is forgotten";
    EXPECT_TRUE(proxy->Take().empty()) << "no ad event reaches the old listener";
}

}  // namespace sdk_ad_script_test
