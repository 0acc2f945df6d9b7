// The simulated notification library and permission prompt: what stays pending, what the
// clock fires, and the three scripted answers arriving through the engine's permission
// request.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "device/android/NotificationLibrary.h"
#include "engine/android/JavaClass.h"
#include "engine/android/JavaNames.h"
#include "engine/android/Permission.h"
#include "engine/util/Clock.h"
#include "tests/support/PhoneTest.h"

namespace notification_library_test {

using device::NotificationLibrary;
using device::Phone;
using device::PhoneScript;
using engine::android::JavaClass;
using engine::android::JavaNames;
using engine::android::Permission;

constexpr std::int64_t START_MS = 1767200000000;  // an instant in 2026

// Runs the library against a clock that stands still until a test assigns nowMs, so due times can
// be checked to the millisecond.
class NotificationLibraryTest : public testing_support::PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        nowMs = START_MS;
        // The clock reads nowMs at each call, so a later assignment takes effect at once. It holds
        // a pointer to this fixture, which is why TearDown has to take it out again.
        engine::Clock::SetForTests([this] { return nowMs; });
    }
    void TearDown() override {
        engine::Clock::Reset();
        PhoneTest::TearDown();
    }
    // Schedules through the Java layer, as a caller in the game would. The delay counts from the
    // current nowMs and must stay a 64-bit integer: it crosses as a Java long, seen as 100L in the
    // logged call.
    static int Schedule(const std::string& tag, std::int64_t seconds, bool cancelPrevious,
                        const std::string& content = "body") {
        return JavaClass(JavaNames::NOTIFICATIONS)
            .CallStatic<int>("scheduleNotification", content, "", seconds, cancelPrevious, tag, false);
    }
    // "tag+seconds" of each pending notification, earliest first.
    std::vector<std::string> Pending() const {
        std::vector<std::string> out;
        // Seconds are measured from START_MS and not from nowMs, so a label stays the same when a
        // test moves the clock. A notification due at START_MS + 100000 with the default content
        // reads "daily+100:body".
        for (const auto& n : NotificationLibrary::Pending())
            out.push_back(n.tag + "+" + std::to_string((n.fireAtMs - START_MS) / 1000) + ":" + n.content);
        return out;
    }

    std::int64_t nowMs = START_MS;
};

TEST_F(NotificationLibraryTest, CancelPreviousReplacesOnlyTheSameTagAtTheSameTime) {
    // The times are one day apart: 100, 86500, 172900 and so on. Each call asks to cancel the
    // previous one, but no time repeats, so nothing is replaced.
    for (int evening = 0; evening < 7; ++evening) Schedule("daily", 100 + evening * 86400, true);
    EXPECT_EQ(NotificationLibrary::Pending().size(), 7u) << "one tag at seven times: all pending";

    Schedule("daily", 100, true, "again");  // same tag, same time: replaces
    Schedule("other", 100, true);           // same time, other tag: kept beside it
    Schedule("daily", 100, false, "twin");  // no cancel: both stay
    const auto pending = Pending();
    // Seven evenings, with one replaced by "again", plus "other" and "twin" make nine. The
    // assertion also protects the begin() + 3 below.
    ASSERT_EQ(pending.size(), 9u);
    // The replacement counts as newly scheduled, but still comes first because the calls for
    // "other" and "twin" were made after it. The six later evenings follow behind these three.
    EXPECT_EQ(std::vector<std::string>(pending.begin(), pending.begin() + 3),
              (std::vector<std::string>{"daily+100:again", "other+100:body", "daily+100:twin"}))
        << "equal times keep scheduling order";

    // Takes away eight at once: "again", "twin" and the six later evenings.
    JavaClass(JavaNames::NOTIFICATIONS).CallStatic("cancel", "daily");
    EXPECT_EQ(Pending(), (std::vector<std::string>{"other+100:body"})) << "cancel takes every time of the tag";
    JavaClass(JavaNames::NOTIFICATIONS).CallStatic("cancelAll");
    EXPECT_TRUE(Pending().empty());
    // The log keeps the very first call, although its notification has been replaced and cancelled
    // since.
    EXPECT_EQ(Phone::CallsTo(JavaNames::NOTIFICATIONS, "scheduleNotification").at(0).args,
              R"(("body", "", 100L, true, "daily", false))");
}

TEST_F(NotificationLibraryTest, TheClockFiresANotificationOnceItsTimeHasPassed) {
    // A delay of 0 is due at START_MS itself, and the clock still shows that instant, so it stays
    // pending for now.
    Schedule("now", 0, true);
    Schedule("soon", 30, true);
    EXPECT_EQ(Pending(), (std::vector<std::string>{"now+0:body", "soon+30:body"})) << "due now is not yet fired";
    // Exactly at the due time of "soon". A notification fires when the clock is later than its
    // time, not equal to it, so "now" goes and "soon" stays until the extra millisecond below.
    nowMs = START_MS + 30000;
    EXPECT_EQ(Pending(), (std::vector<std::string>{"soon+30:body"}));
    nowMs += 1;
    EXPECT_TRUE(Pending().empty());
    // No frame has run: moving the clock and asking again is enough. The list is in firing order,
    // so "soon" is at index 1.
    ASSERT_EQ(NotificationLibrary::Fired().size(), 2u);
    EXPECT_EQ(NotificationLibrary::Fired()[1].tag, "soon");
    JavaClass(JavaNames::NOTIFICATIONS).CallStatic("cancel", "soon");
    EXPECT_EQ(NotificationLibrary::Fired().size(), 2u) << "a fired notification cannot be withdrawn";
}

TEST_F(NotificationLibraryTest, EnabledFlagPaidUserAndSettingsFollowTheScript) {
    const JavaClass library(JavaNames::NOTIFICATIONS);
    EXPECT_FALSE(library.CallStatic<bool>("areNotificationsEnabled")) << "a fresh install on level 34 is off";
    // The script is changed under a class object that already exists, which shows that the flag is
    // looked up at each call and not remembered.
    Phone::Edit([](PhoneScript& s) { s.notificationsEnabled = true; });
    EXPECT_TRUE(library.CallStatic<bool>("areNotificationsEnabled"));
    library.CallStatic("setIsPaidUser");
    EXPECT_TRUE(NotificationLibrary::IsPaidUser());
    library.CallStatic("openAppNotificationSettings", nullptr);
    EXPECT_EQ(Phone::CallsTo(JavaNames::NOTIFICATIONS, "openAppNotificationSettings").size(), 1u);
}

// One scripted answer and what must come of it. "heard" names the callback that has to run, and
// enabledAfter is the script's flag once the answer has arrived.
struct PromptCase {
    const char* name;
    PhoneScript::PermissionAnswer answer;
    bool alreadyEnabled;
    std::string permission;
    std::string heard;
    bool enabledAfter;
};

class PermissionPromptTest : public NotificationLibraryTest, public testing::WithParamInterface<PromptCase> {};

TEST_P(PermissionPromptTest, ThePlayerAnswersAtTheNextFrameAndTheCallerHearsItTheFrameAfter) {
    const PromptCase& c = GetParam();
    Phone::Edit([&](PhoneScript& s) {
        s.notificationPermissionAnswer = c.answer;
        s.notificationsEnabled = c.alreadyEnabled;
    });
    std::vector<std::string> heard;
    // Builds a callback that writes its own label in front of the permission it is given. It keeps
    // a reference to heard, so heard has to outlive the frames run below.
    auto note = [&heard](const char* what) {
        return [&heard, what](const std::string& permission) { heard.push_back(std::string(what) + " " + permission); };
    };
    // The callbacks go in the order granted, denied, denied for good; swapping two would show up
    // as a wrong label in heard.
    Permission::RequestUserPermission(c.permission, {note("granted"), note("denied"), note("never")});
    EXPECT_TRUE(heard.empty()) << "no answer inside the request";
    EXPECT_EQ(Phone::Script().notificationsEnabled, c.alreadyEnabled) << "the player has not answered yet";
    Frames(1);  // the player answers
    EXPECT_TRUE(heard.empty()) << "the answer reaches the main loop at the next frame";
    Frames(1);
    // Comparing the whole list also proves that one callback ran, and ran once.
    EXPECT_EQ(heard, std::vector<std::string>{c.heard + " " + c.permission});
    EXPECT_EQ(Phone::Script().notificationsEnabled, c.enabledAfter);
    // This holds for AlreadyHeld too: the request still goes to the platform even though the
    // permission is there.
    EXPECT_EQ(Phone::CallsTo(JavaNames::PERMISSIONS, "requestUserPermission").size(), 1u);
}

using Answer = PhoneScript::PermissionAnswer;
// Two rows go against their scripted answer. AlreadyHeld is scripted to deny but hears "granted",
// since a permission that is held is not asked for again. OtherPermission is scripted to grant but
// hears "denied", and the notification flag stays off.
INSTANTIATE_TEST_SUITE_P(
    Answers, PermissionPromptTest,
    testing::Values(PromptCase{"Granted", Answer::Granted, false, Permission::POST_NOTIFICATIONS, "granted", true},
                    PromptCase{"Denied", Answer::Denied, false, Permission::POST_NOTIFICATIONS, "denied", false},
                    PromptCase{"DontAskAgain", Answer::DeniedAndDontAskAgain, false, Permission::POST_NOTIFICATIONS,
                               "never", false},
                    PromptCase{"AlreadyHeld", Answer::Denied, true, Permission::POST_NOTIFICATIONS, "granted", true},
                    PromptCase{"OtherPermission", Answer::Granted, false, "android.permission.CAMERA", "denied",
                               false}),
    [](const testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

}  // namespace notification_library_test
