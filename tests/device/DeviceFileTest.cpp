// The host's device file: a good file sets the script, and every bad member is one warning
// naming its path while the rest of the file still applies.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "device/DeviceFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldTest.h"

namespace device_file_test {

using device::DeviceFile;
using device::PhoneScript;

// Adds nothing of its own: the log capture and DataDir() used below are inherited.
class DeviceFileTest : public testing_support::WorldTest {};

TEST_F(DeviceFileTest, AGoodFileSetsEveryGroup) {
    // musicVolume 19 lies above the default maximum of 15 and is accepted because the same section
    // raises the maximum to 20. The range check therefore has to use the file's maximum, not the
    // default one.
    const PhoneScript s = DeviceFile::Parse(R"({
        "build": {"model": "Galaxy", "manufacturer": "Maker", "product": "p", "device": "d",
                  "release": "12", "sdkInt": 31},
        "locale": "pt-PT",
        "package": {"name": "com.example", "versionCode": 42, "versionName": "2.1", "productName": "X"},
        "audio": {"service": false, "musicMaxVolume": 20, "musicVolume": 19},
        "sensors": {"gyroscope": false, "gravity": [0, 0, -1], "userAcceleration": [0.5, 0, 0]},
        "screen": {"width": 720, "height": 1600, "safeArea": [0, 40, 720, 1500]},
        "failingCalls": ["android.media.AudioManager.getStreamVolume"],
        "sdk": {"launchDelay": -1, "onlineParams": {"level_ad": "5"}, "bannerHeight": 90,
                "ads": {"BANNER": null, "VIDEO": {"ready": false, "ecpm": 3.5}}, "userAge": 12,
                "channel": "huawei", "adidListener": false},
        "notifications": {"enabled": true, "permissionAnswer": "deniedAndDontAskAgain"},
        "assetPacks": {"storylevel_pet": {"present": true}},
        "network": "carrier"
    })",
                                            "good.json");
    // Covers the members that have no expectation of their own below, such as bannerHeight and
    // userAge: an unknown name or a refused value would have left a warning.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
    EXPECT_EQ(s.model, "Galaxy");
    EXPECT_EQ(s.release, "12");
    EXPECT_EQ(s.sdkInt, 31);
    EXPECT_EQ(s.locale, "pt-PT");
    EXPECT_EQ(s.packageName, "com.example");
    EXPECT_EQ(s.versionCode, 42);
    EXPECT_FALSE(s.audioService);
    EXPECT_EQ(s.musicVolume, 19);
    EXPECT_FALSE(s.gyroscopeSupported);
    EXPECT_EQ(s.gravity.z, -1);
    // 0.5 has an exact binary form, so comparing floats for equality holds here.
    EXPECT_EQ(s.userAcceleration.x, 0.5f);
    EXPECT_EQ(s.screenWidth, 720);
    EXPECT_EQ(s.safeArea.y, 40);
    EXPECT_EQ(s.safeArea.height, 1500);
    EXPECT_EQ(s.failingCalls.count("android.media.AudioManager.getStreamVolume"), 1u);
    // A negative launch delay is a legal value, unlike a negative showFrames in the table below.
    EXPECT_EQ(s.sdk.launchDelay, -1);
    EXPECT_EQ(s.sdk.onlineParams.at("level_ad"), "5");
    EXPECT_EQ(s.sdk.ads.count("BANNER"), 0u) << "null removes the kind";
    EXPECT_FALSE(s.sdk.ads.at("VIDEO").ready);
    EXPECT_EQ(s.sdk.ads.at("VIDEO").ecpm, 3.5);
    EXPECT_EQ(s.sdk.ads.at("VIDEO").result, "REWARD") << "members not given keep the kind's values";
    // The file does not name this kind, yet it is still there: "ads" is merged over the default
    // kinds and does not replace the whole map.
    EXPECT_EQ(s.sdk.ads.count("INTERSTITIAL"), 1u);
    EXPECT_EQ(s.sdk.channel, "huawei");
    EXPECT_FALSE(s.sdk.adidListener);
    EXPECT_TRUE(s.notificationsEnabled);
    EXPECT_EQ(s.notificationPermissionAnswer, PhoneScript::PermissionAnswer::DeniedAndDontAskAgain);
    EXPECT_TRUE(s.assetPacks.packs.at("storylevel_pet").present);
    EXPECT_EQ(s.assetPacks.network, "carrier");
}

// One row of the table of bad members. The rows share a single test body, so a row must cause
// exactly one warning and must not touch the locale.
struct BadCase {
    const char* name;
    std::string member;  // one member of the root object, spliced beside a good locale
    // The path and the beginning of the message. It is searched for as a substring, so a row may
    // stop early, as "$.screen.safeArea[1]: expected 0" does.
    std::string warning;
};
// Lets googletest show a failing row by its name instead of as raw bytes. It is found through the
// argument's namespace, so it has to stay in the same one as BadCase.
std::ostream& operator<<(std::ostream& os, const BadCase& c) { return os << c.name; }

// WithParamInterface adds GetParam() to the existing fixture, so the rows get the same log capture
// as the plain tests.
class DeviceFileBadValueTest : public DeviceFileTest, public testing::WithParamInterface<BadCase> {};

TEST_P(DeviceFileBadValueTest, OneWarningTheDefaultKeptAndTheRestRead) {
    const BadCase& c = GetParam();
    // For the row SdkIntText the text becomes {"locale": "de-DE", "build": {"sdkInt": "34"}}. The
    // good member stands first, and the row supplies no outer braces or comma.
    const PhoneScript s = DeviceFile::Parse(R"({"locale": "de-DE", )" + c.member + "}", "bad.json");
    const auto warnings = log.Messages(engine::LogType::Warning);
    // An assertion, not an expectation, because warnings[0] is read next and would be out of
    // bounds if nothing had been logged.
    ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("Device file bad.json: " + c.warning), std::string::npos) << warnings[0];
    EXPECT_EQ(s.locale, "de-DE") << "the good member still applies";
    // Parse was given no starting script, so a refused member must leave the value of a
    // default-constructed one. All the fields are compared for every row, which also catches a bad
    // value that lands in the wrong field.
    const PhoneScript d;
    EXPECT_EQ(s.sdkInt, d.sdkInt);
    EXPECT_EQ(s.screenWidth, d.screenWidth);
    EXPECT_EQ(s.musicVolume, d.musicVolume);
    EXPECT_EQ(s.gravity.y, d.gravity.y);
    EXPECT_EQ(s.safeArea.width, d.safeArea.width);
    // The two rows about VIDEO must neither remove a kind nor add one; the next line checks that
    // the refused -2 did not get through.
    EXPECT_EQ(s.sdk.ads.size(), d.sdk.ads.size());
    EXPECT_EQ(s.sdk.ads.at("VIDEO").showFrames, d.sdk.ads.at("VIDEO").showFrames);
    EXPECT_EQ(s.notificationPermissionAnswer, d.notificationPermissionAnswer);
}

// The lambda makes a row's name the end of its test's name, as in
// Table/DeviceFileBadValueTest.OneWarningTheDefaultKeptAndTheRestRead/SdkIntText. Names must
// therefore be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceFileBadValueTest,
    testing::Values(
        BadCase{"SdkIntText", R"("build": {"sdkInt": "34"})", "$.build.sdkInt: expected an integer"},
        BadCase{"SdkIntZero", R"("build": {"sdkInt": 0})", "$.build.sdkInt: expected 1 to 1000"},
        BadCase{"ScreenHuge", R"("screen": {"width": 1e12})", "$.screen.width: expected an integer"},
        BadCase{"ScreenNegative", R"("screen": {"width": -5})", "$.screen.width: expected 1 to 16384"},
        BadCase{"VolumeAboveMax", R"("audio": {"musicVolume": 99})", "$.audio.musicVolume: expected 0 to 15"},
        BadCase{"GravityShort", R"("sensors": {"gravity": [0, 1]})", "$.sensors.gravity: expected [x, y, z]"},
        BadCase{"SafeAreaNegative", R"("screen": {"safeArea": [0, -1, 10, 10]})", "$.screen.safeArea[1]: expected 0"},
        BadCase{"SectionNotObject", R"("audio": 3)", "$.audio: expected an object"},
        BadCase{"UnknownMember", R"("wifi": true)", "$.wifi: unknown member ignored"},
        BadCase{"UnknownAdMember", R"("sdk": {"ads": {"VIDEO": {"fill": 1}}})", "$.sdk.ads.VIDEO.fill: unknown"},
        BadCase{"AdFramesNegative", R"("sdk": {"ads": {"VIDEO": {"showFrames": -2}}})",
                "$.sdk.ads.VIDEO.showFrames: expected 0 to 1000000"},
        BadCase{"FailingCallNotText", R"("failingCalls": ["a.b", 5])", "$.failingCalls[1]: expected a string"},
        BadCase{"OnlineParamNotText", R"("sdk": {"onlineParams": {"k": 1}})", "$.sdk.onlineParams.k: expected a"},
        BadCase{"PermissionAnswerUnknown", R"("notifications": {"permissionAnswer": "maybe"})",
                "$.notifications.permissionAnswer: expected \"granted\""}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceFileTest, AFileThatIsNotAJsonObjectIsTheStartingScript) {
    PhoneScript start;
    start.model = "Start";
    // "[1, 2]" and "null" are valid JSON whose root is not an object; the others do not parse at
    // all: no text, a text cut off in the middle, and bytes that are not UTF-8.
    for (const char* text : {"", "{\"build\":", "[1, 2]", "null", "\xff\xfe"}) {
        // Without this the count would add up over the loop and be 2 at the second text.
        log.Clear();
        const PhoneScript s = DeviceFile::Parse(text, "x.json", start);
        EXPECT_EQ(s.model, "Start") << text;
        EXPECT_EQ(log.Count(engine::LogType::Warning), 1u) << text;
    }
    // Drops the last parse warning, so that the message looked for below can only come from Read.
    log.Clear();
    EXPECT_EQ(DeviceFile::Read(DataDir() / "missing.json", start).model, "Start");
    EXPECT_TRUE(log.Contains("cannot be read"));

    const auto path = DataDir() / "phone.json";
    // The stream is a temporary that is destroyed at the end of this statement. That flushes and
    // closes the file before Read opens it.
    std::ofstream(path) << R"({"build": {"model": "FromDisk"}})";
    EXPECT_EQ(DeviceFile::Read(path).model, "FromDisk");
}

}  // namespace device_file_test
