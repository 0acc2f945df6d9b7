/*
 * Asks SystemInfo and Application for facts about the device and the game, first with the Java
 * bridge cleared and then with a scripted phone behind it. Without the bridge the answers are
 * fixed defaults and nothing is logged. With the phone, Phone::Edit changes what later calls get,
 * and an unusable answer or a failing call has to end in a fallback and a warning instead of an
 * exception.
 */
#include <string>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "engine/android/Activity.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaNames.h"
#include "engine/core/Application.h"
#include "engine/core/SystemInfo.h"
#include "tests/support/PhoneTest.h"

namespace platform_info_test {

using device::Phone;
using engine::Application;
using engine::SystemInfo;

class OffThePhone : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Cleared after the base set-up, so the questions in these tests find no Java side to
        // answer them.
        engine::android::JavaBridge::Clear();
    }
};

TEST_F(OffThePhone, EveryAnswerIsADefault) {
    EXPECT_EQ(SystemInfo::deviceModel(), "Unknown");
    EXPECT_EQ(SystemInfo::deviceName(), "Unknown");
    EXPECT_EQ(SystemInfo::operatingSystem(), "Unknown");
    EXPECT_EQ(Application::productName(), "Unknown");
    EXPECT_EQ(Application::version(), "Unknown");
    EXPECT_EQ(Application::identifier(), "Unknown");
    EXPECT_EQ(Application::systemLocale(), "en-US");
    EXPECT_TRUE(engine::android::CurrentActivity().IsNull());
    // A null activity still reports its class name, so the name can't come from a live Java
    // object.
    EXPECT_EQ(engine::android::CurrentActivity().ClassName(), engine::android::JavaNames::GAME_ACTIVITY);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
}

class OnThePhone : public testing_support::PhoneTest {};

TEST_F(OnThePhone, AnswersComeFromThePhone) {
    EXPECT_EQ(SystemInfo::deviceModel(), "Pixel 7");
    EXPECT_EQ(SystemInfo::deviceName(), "panther");
    EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 14 / API-34");
    EXPECT_EQ(Application::productName(), "Tallmoor");
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Application::identifier(), "com.tallmoor.game");
    EXPECT_EQ(Application::systemLocale(), "en-US");
}

TEST_F(OnThePhone, LocaleTagsPassAndBadOnesFallBackWithAWarning) {
    struct Case {
        const char* answer;
        const char* expected;
        bool warns;
    };
    // An underscore is turned into a hyphen without a warning. An empty answer, "und", an empty
    // part as in "en--US" and a space each give "en-US" with one warning.
    const Case cases[] = {
        {"pt-PT", "pt-PT", false}, {"zh-Hans-CN", "zh-Hans-CN", false},
        {"hi-IN", "hi-IN", false}, {"pt_PT", "pt-PT", false},
        {"", "en-US", true},       {"und", "en-US", true},
        {"en--US", "en-US", true}, {"en US", "en-US", true},
    };
    for (const Case& c : cases) {
        // The answer changes between rows while the process goes on, so systemLocale has to ask
        // again each time; a remembered first answer would fail the second row.
        Phone::Edit([&](device::PhoneScript& s) { s.locale = c.answer; });
        log.Clear();
        EXPECT_EQ(Application::systemLocale(), c.expected) << "answer '" << c.answer << "'";
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.warns ? 1u : 0u) << "answer '" << c.answer << "'";
    }
}

TEST_F(OnThePhone, OpenUrlReachesTheActivityAndARefusalIsOnlyAWarning) {
    Application::OpenURL("https://example.org/a b");
    Application::OpenURL("");
    const auto calls = Phone::CallsTo(engine::android::JavaNames::GAME_ACTIVITY, "openURL");
    ASSERT_EQ(calls.size(), 1u) << "an empty address is not sent";
    // The space arrives as it was given: the address isn't encoded on its way to Java.
    EXPECT_EQ(calls[0].args, R"(("https://example.org/a b"))");

    // A failing call is named by its class and method together. The log is cleared next, so that
    // "refused" can only come from the call below.
    Phone::Edit([](device::PhoneScript& s) { s.failingCalls = {"com.tallmoor.engine.GameActivity.openURL"}; });
    log.Clear();
    EXPECT_NO_THROW(Application::OpenURL("https://example.org/"));
    EXPECT_TRUE(log.Contains("refused"));
}

TEST_F(OnThePhone, AFailingPackageLookupIsUnknownNotAnException) {
    // Only this one lookup fails. The failure ends inside version(), which gives the same
    // "Unknown" as without a phone but logs a warning with it.
    Phone::Edit([](device::PhoneScript& s) { s.failingCalls = {"android.content.pm.PackageManager.getPackageInfo"}; });
    EXPECT_EQ(Application::version(), "Unknown");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

}  // namespace platform_info_test
