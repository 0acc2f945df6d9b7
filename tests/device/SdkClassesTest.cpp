// The simulated maker's SDK on its own: the launch flow on real time, ads shown from the
// SDK's thread, analytics kept for the host and tests.
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "device/sdk/Sdk.h"
#include "engine/android/JavaClass.h"
#include "engine/android/JavaObject.h"
#include "engine/android/JavaProxy.h"
#include "engine/core/Time.h"
#include "tests/support/PhoneTest.h"

namespace sdk_classes_test {

using device::Phone;
using device::Sdk;
using engine::android::JavaValue;

// The same name makes the SDK object in SetUp and looks up its recorded calls on the phone, so
// both uses must keep one spelling.
constexpr const char* ENGINE_SDK = "com.corvane.ombrix_engine.EngineSdk";

// Writes down the ad events it receives and the thread each came on. Invoke runs on the SDK's
// thread while the test body runs on its own, so the vectors are filled under the mutex.
class EventProxy : public engine::android::JavaProxy {
public:
    EventProxy() : JavaProxy("com.corvane.ombrix_engine.EngineSdk$OnAdEventListener") {}
    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) override {
        std::lock_guard lock(mutex);
        // The event payload is the first argument. An event sent without arguments would throw
        // from at(0) and leave no entry.
        seen.push_back(method + " " + args.at(0).AsString());
        // Pushed together with the text above, so both vectors share their indexes.
        threads.push_back(std::this_thread::get_id());
        return {};
    }
    std::mutex mutex;
    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;
};

class SdkClassesTest : public testing_support::PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        sdk = engine::android::JavaClass(ENGINE_SDK).New();
    }
    void TearDown() override {
        // Join first: an SDK thread still running must not outlive the phone that the base fixture
        // takes down.
        Sdk::JoinThreads();
        PhoneTest::TearDown();
    }
    // Messages to the facade's object, which these tests do not make, end as one warning each.
    size_t Dropped(const std::string& method) const {
        size_t n = 0;
        for (const auto& m : log.Messages(engine::LogType::Warning)) {
            // The comparison adds 1 or 0. It needs the warning's whole text, so rewording that
            // warning turns the counts expected to be above zero into failures.
            n += m == "Native message " + method + " dropped: no active object named 'Ombrix'";
        }
        return n;
    }
    engine::android::JavaObject sdk;
};

TEST_F(SdkClassesTest, LaunchFlowEndsAfterTheScriptedRealTimeWhateverTheTimeScale) {
    // Scale 0 stops scaled time, so the flow can only end by counting real time.
    engine::Time::SetTimeScale(0);
    sdk.Call("launch");
    sdk.Call("launch");  // joins the running flow
    EXPECT_TRUE(Sdk::LaunchRunning());
    Frames(2, 0.25f);
    EXPECT_FALSE(Sdk::LaunchRunning());
    EXPECT_EQ(Dropped("OnLaunchFlowComplete"), 0u) << "sent at 0.5 s, delivered with the next frame";
    Frames(1, 0.25f);
    // One message for two launch calls shows that the second started no flow of its own.
    EXPECT_EQ(Dropped("OnLaunchFlowComplete"), 1u);

    Phone::Edit([](device::PhoneScript& s) { s.sdk.launchDelay = -1; });
    sdk.Call("launch");
    // 100 frames of 0.25 s make 25 s. The count stays at the 1 left by the first flow.
    Frames(100, 0.25f);
    EXPECT_EQ(Dropped("OnLaunchFlowComplete"), 1u) << "a flow scripted never to end";
}

TEST_F(SdkClassesTest, ShownAdSendsItsEventsFromTheSdkThreadThenItsResult) {
    auto proxy = std::make_shared<EventProxy>();
    sdk.Call("setOnAdEventListener", proxy);
    // With no scripted ad of this type, showAd must end in OnAdFailedToShow with empty names and
    // an ecpm of 0.0.
    Phone::Edit([](device::PhoneScript& s) { s.sdk.ads.erase("INTERSTITIAL"); });
    sdk.Call("showAd", "VIDEO", "id-1");
    sdk.Call("showAd", "INTERSTITIAL", "id-2");
    EXPECT_FALSE(sdk.Call<bool>("hasAd", "INTERSTITIAL"));
    EXPECT_TRUE(proxy->seen.empty()) << "nothing happens inside the call";
    Frames(1);
    const std::string video = R"({"type":"VIDEO","networkName":"admob","adUnitId":"ca-app-pub-video","ecpm":12.5})";
    const std::string none = R"({"type":"INTERSTITIAL","networkName":"","adUnitId":"","ecpm":0.0})";
    // Order matters across the two calls as well: the four VIDEO events come before the failure of
    // the later INTERSTITIAL.
    EXPECT_EQ(proxy->seen, (std::vector<std::string>{
                               "onAdEvent " + Sdk::Payload("OnAdShown", video),
                               "onAdEvent " + Sdk::Payload("OnAdRevenue", video),
                               "onAdEvent " + Sdk::Payload("OnAdRewarded", video),
                               "onAdEvent " + Sdk::Payload("OnAdClosed", video),
                               "onAdEvent " + Sdk::Payload("OnAdFailedToShow", none),
                           }));
    for (const auto& id : proxy->threads) EXPECT_NE(id, std::this_thread::get_id());
    Frames(1);
    // One result for each showAd, the failed one included.
    EXPECT_EQ(Dropped("OnResult"), 2u);
}

TEST_F(SdkClassesTest, TrackedEventsAndReportsAreKeptInOrder) {
    sdk.Call("trackEvent", "ZK", "button_click", R"({"button_id":"start"})");
    sdk.Call("trackEvent", "ADJUST", "rz6naw", "");
    sdk.Call("reportException", "message:A stack:");
    EXPECT_EQ(Sdk::TrackedEvents(), (std::vector<device::TrackedEvent>{
                                        {"ZK", "button_click", R"({"button_id":"start"})"}, {"ADJUST", "rz6naw", ""}}));
    EXPECT_EQ(Sdk::ReportedExceptions(), (std::vector<std::string>{"message:A stack:"}));
    // The phone's own call record is filtered by class and method, so both providers count.
    EXPECT_EQ(Phone::CallsTo(ENGINE_SDK, "trackEvent").size(), 2u);
    Phone::Install();
    EXPECT_TRUE(Sdk::TrackedEvents().empty()) << "a fresh phone has a fresh SDK";
}

}  // namespace sdk_classes_test
