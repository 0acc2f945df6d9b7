/*
 * Exercises the calls from the game's native helpers down to Java against the simulated phone, so
 * each test judges the outcome by the return value, the exception or the recorded Java calls. A
 * test first edits the phone's script when it needs other answers than the default ones, then
 * calls the helper, then reads the record back. Arguments are compared in their printed form, with
 * quotes and parentheses. Failure cases either script an error or clear the Java bridge, after
 * which nothing answers.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaException.h"
#include "engine/android/JavaNames.h"
#include "game/Scripts/Util/NativeAPI.h"
#include "game/Scripts/Util/NativeCaller.h"
#include "game/tools/Logger.h"
#include "tests/support/PhoneTest.h"

namespace native_api_test {

using device::Phone;
using engine::android::JavaException;
using engine::android::JavaNames;
using Tallmoor::NativeAPI;
using Tallmoor::NativeCaller;

class NativeAPITest : public testing_support::PhoneTest {
protected:
    std::vector<std::string> OpenedUrls() const {
        std::vector<std::string> urls;
        for (const auto& call : Phone::CallsTo(JavaNames::GAME_ACTIVITY, "openURL")) urls.push_back(call.args);
        return urls;
    }
};

TEST_F(NativeAPITest, HelperCallsCarryTheirArgumentsInOrder) {
    NativeAPI::Inst()->Dialog("Title", "Body");
    NativeAPI::Inst()->Message("Saved");
    NativeAPI::Inst()->ShareImage("/data/card.png");
    NativeAPI::Inst()->OpenAppStore("com.tallmoor.game", "com.android.vending");
    std::vector<std::string> calls;
    // Takes the whole record without a filter, so an extra or reordered Java call fails the
    // comparison as well as a wrong argument.
    for (const auto& call : Phone::Calls()) calls.push_back(call.ToString());
    EXPECT_EQ(calls, (std::vector<std::string>{
                         R"(com.tallmoor.game.NativeHelper.dialog("Title", "Body"))",
                         R"(com.tallmoor.game.NativeHelper.message("Saved"))",
                         R"(com.tallmoor.game.NativeHelper.shareImage("/data/card.png"))",
                         R"(com.tallmoor.game.NativeHelper.openAppStore("com.tallmoor.game", "com.android.vending"))",
                     }));
}

TEST_F(NativeAPITest, VersionCodeComesFromThePackageManager) {
    // The script must change before the query, because the value is looked up through the package
    // manager during the call.
    Phone::Edit([](device::PhoneScript& s) { s.versionCode = 57; });
    EXPECT_EQ(NativeAPI::GetVersionCode(), 57);
    const auto lookups = Phone::CallsTo(JavaNames::PACKAGE_MANAGER, "getPackageInfo");
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].args, R"(("com.tallmoor.game", 0))");
}

TEST_F(NativeAPITest, VersionCodeHasNoFallbackOffThePhone) {
    // With the bridge cleared the lookup has to throw; a default number returned here would pass
    // for a real version.
    engine::android::JavaBridge::Clear();
    EXPECT_THROW(NativeAPI::GetVersionCode(), JavaException);
}

TEST_F(NativeAPITest, EmailEscapesTheUriAndFillsTheFeedbackSubject) {
    // The text mixes a space, a line break, multi-byte UTF-8, a lone percent sign and a hash, each
    // of which takes its own path through the escaping.
    NativeAPI::Email("help@tallmoor.com", std::string("Hi there\nline 2 — 反馈 100% #1"));
    NativeAPI::Email();
    NativeAPI::Email("a@b.c", std::string("%41 ok"));
    // A percent sign before two hex digits stays, so "%41 ok" gives "%41%20ok", while the lone one
    // in "100% " becomes "%25"; the hash is kept. The second literal needs the x delimiter because
    // its text contains a parenthesis followed by a quote, which would end a plain raw string.
    EXPECT_EQ(
        OpenedUrls(),
        (std::vector<std::string>{
            R"(("mailto:help@tallmoor.com?subject=Hi%20there%0Aline%202%20%E2%80%94%20%E5%8F%8D%E9%A6%88%20100%25%20#1"))",
            R"x(("mailto:support@tallmoor.com?subject=%E5%8F%8D%E9%A6%88%E6%9D%A5%E8%87%AATallmoor%0A1.0.0(10)%0APixel%207(Android%20OS%2014%20/%20API-34)"))x",
            R"(("mailto:a@b.c?subject=%41%20ok"))",
        }));
}

TEST_F(NativeAPITest, PrivacyAndTermsOpenTheSitePages) {
    NativeAPI::Privacy();
    NativeAPI::Terms();
    EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{
                                R"(("https://www.tallmoor.com/privacy_en.html"))",
                                R"(("https://www.tallmoor.com/terms_en.html"))",
                            }));
}

TEST_F(NativeAPITest, VolumeIsTheMusicStreamRatio) {
    // The default phone reports volume 8 of 15, and the result is the quotient, not the raw step.
    EXPECT_FLOAT_EQ(NativeCaller::GetVolume(), 8.0f / 15.0f);
    ASSERT_EQ(Phone::CallsTo(JavaNames::AUDIO_MANAGER, "getStreamVolume").size(), 1u);
    EXPECT_EQ(Phone::CallsTo(JavaNames::AUDIO_MANAGER, "getStreamVolume")[0].args, "(3)");
    EXPECT_EQ(Phone::CallsTo(JavaNames::AUDIO_MANAGER, "getStreamMaxVolume")[0].args, "(3)");
}

TEST_F(NativeAPITest, AMissingMaximumReadsAsZeroWithOneWarning) {
    Phone::Edit([](device::PhoneScript& s) {
        s.musicVolume = 0;
        s.musicMaxVolume = 0;
    });
    // Zero divided by zero would be NaN in float, so the ratio needs its own answer for a maximum
    // of 0.
    const float first = NativeCaller::GetVolume();
    EXPECT_FALSE(std::isnan(first));
    EXPECT_EQ(first, 0.0f);
    EXPECT_EQ(NativeCaller::GetVolume(), 0.0f);
    // Two reads have been made by now, so a count of 1 shows that the second read stays quiet.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

TEST_F(NativeAPITest, VolumeFailuresReachTheCaller) {
    Phone::Edit([](device::PhoneScript& s) { s.audioService = false; });
    EXPECT_THROW(NativeCaller::GetVolume(), JavaException) << "no audio service";
    Phone::Edit([](device::PhoneScript& s) {
        // The service is restored so that the next throw can come only from the scripted stream
        // call.
        s.audioService = true;
        s.failingCalls = {"android.media.AudioManager.getStreamMaxVolume"};
    });
    EXPECT_THROW(NativeCaller::GetVolume(), JavaException) << "a failing stream call";
    engine::android::JavaBridge::Clear();
    EXPECT_THROW(NativeCaller::GetVolume(), JavaException) << "no activity";
}

TEST_F(NativeAPITest, LoggerLevelReachesTheNativeLogger) {
    // Compares the characters, since two equal class names may be separate pointers.
    EXPECT_STREQ(Tallmoor::Logger::NATIVE_LOGGER_CLASS, JavaNames::NATIVE_LOGGER);
    Tallmoor::Logger::SetLevel(Tallmoor::Logger::Level::INFO);
    const auto calls = Phone::CallsTo(JavaNames::NATIVE_LOGGER, "setLevel");
    ASSERT_EQ(calls.size(), 1u);
    // INFO must arrive as the number 4, not as its name.
    EXPECT_EQ(calls[0].args, "(4)");
}

}  // namespace native_api_test
