// Reminders and the notification permission, on the simulated phone with a set clock (local
// time is UTC+8): the evening series, the refusal count, the come-back reminder, the stored
// record and the settings popup.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/android/NotificationLibrary.h"
#include "engine/android/JavaNames.h"
#include "engine/core/Application.h"
#include "engine/util/Clock.h"
#include "engine/util/DateTime.h"
#include "engine/util/TimeZone.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/Notification/NotificationManager.h"
#include "game/Scripts/UIForm/UIFormNotificationRequestLogic.h"
#include "tests/game/uiform/UIFormFixture.h"

namespace notification_manager_test {

using device::NotificationLibrary;
using device::Phone;
using device::PhoneScript;
using engine::android::JavaNames;
using Tallmoor::NotificationData;
using Tallmoor::NotificationManager;
using Tallmoor::PlayerPrefs;
using Tallmoor::UIFormHelper;
using Tallmoor::UIFormNotificationRequestLogic;

// Used both for the pinned time zone and for the conversion in At; the two must agree, or the
// expected local times shift.
constexpr int ZONE_MINUTES = 8 * 60;

// Gives each test the manager on a simulated phone with a clock that it can move. Tests set the
// phone's state and the time first, then drive the manager through Preload or focus changes, and
// read the outcome from the phone's call log, the pending list and the stored record.
class NotificationManagerTest : public uiform_test::UIFormFixture {
protected:
    void SetUp() override {
        UIFormFixture::SetUp();
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        engine::TimeZone::SetLocalForTests(engine::TimeZone::Fixed(ZONE_MINUTES));
        // The clock reads nowMs at each call, so At takes effect at once. The lambda holds this
        // fixture, which is why TearDown has to reset the clock.
        engine::Clock::SetForTests([this] { return nowMs; });
        At(2026, 3, 5, 10, 0, 0);
        // Each text contains its own key, so a test that sees a text can tell which key was looked
        // up.
        for (const char* key : {"Message.Message_QX7_daily_1", "Message.Message_QX7_event_1",
                                "UIForm.NotificationRequest.Title", "UIForm.NotificationRequest.GoOpen"})
            framework::Localization::AddRawString(key, std::string("text of ") + key);
        manager = NotificationManager::Inst();
        ASSERT_NE(manager, nullptr);
        // Drops what the setup itself logged, so that warning counts belong to the test alone.
        log.Clear();
    }
    void TearDown() override {
        engine::Clock::Reset();
        engine::TimeZone::ResetLocalForTests();
        UIFormFixture::TearDown();
    }

    // Sets the clock to a local time.
    void At(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
        // The local fields are first turned into milliseconds as they stand, then the zone offset
        // is taken off: 10:00 local becomes 02:00 UTC.
        const engine::DateTime local(year, month, day, hour, minute, second, millisecond);
        nowMs = local.ToUnixMs() - std::int64_t{ZONE_MINUTES} * 60 * 1000;
    }
    static void NotificationsOn(bool on) {
        Phone::Edit([on](PhoneScript& s) { s.notificationsEnabled = on; });
    }
    // Sets the answer for prompts still to come, so it belongs before the Preload that raises the
    // prompt.
    static void PlayerAnswers(PhoneScript::PermissionAnswer answer) {
        Phone::Edit([answer](PhoneScript& s) { s.notificationPermissionAnswer = answer; });
    }
    // Counts from the phone's call log, so the number keeps growing over the simulated days of a
    // test until the calls are cleared.
    static size_t Prompts() { return Phone::CallsTo(JavaNames::PERMISSIONS, "requestUserPermission").size(); }
    // The preload's two steps, then the frames for an answer to land.
    void Preload() {
        // The record has to be loaded first, because the refusals in it decide whether
        // RequestPermissions may prompt.
        manager->LoadData();
        manager->RequestPermissions();
        Frames(3);
    }
    // A missing record gives "<null>", which keeps it apart from a record stored as an empty text.
    static std::string Stored() { return PlayerPrefs::NOTIFICATION_DATA->Value().value_or("<null>"); }
    // Local fire times of the pending notifications, "tag@yyyy-MM-dd HH:mm:ss".
    static std::vector<std::string> Pending() {
        std::vector<std::string> out;
        for (const auto& n : NotificationLibrary::Pending()) {
            out.push_back(n.tag + "@" +
                          engine::DateTime::FromUnixMs(n.fireAtMs).ToLocalTime().ToString("yyyy-MM-dd HH:mm:ss"));
        }
        return out;
    }

    std::int64_t nowMs = 0;
    NotificationManager* manager = nullptr;
};

// A time of day on 5 March 2026, with the delay to the first reminder in seconds and the local
// times at which the first and the seventh fire. At exactly 19:00:00 the delay is 0 and today's
// evening still counts; one second later it is 86399, which leads to tomorrow.
struct EveningCase {
    const char* name;
    int hour, minute, second, millisecond;
    // Whole seconds, with the fraction cut off: from 18:59:30.500 there are 29.5 seconds left,
    // which become 29, so the reminder fires within 18:59:59.
    std::int64_t firstDelay;
    const char* firstEvening;
    const char* lastEvening;
};
// Lets the test framework print a case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const EveningCase& c) { return os << c.name; }

class EveningDelayTest : public NotificationManagerTest, public testing::WithParamInterface<EveningCase> {};

TEST_P(EveningDelayTest, SevenEveningsAt19AllPending) {
    const EveningCase& c = GetParam();
    At(2026, 3, 5, c.hour, c.minute, c.second, c.millisecond);
    NotificationsOn(true);
    std::vector<std::int64_t> expected;
    // The evenings are exactly 86400 seconds apart, which holds because the pinned zone has a
    // fixed offset. From 18:59:30 the list runs 30, 86430 and so on up to 518430.
    for (int i = 0; i < 7; ++i) expected.push_back(c.firstDelay + i * 86400);
    EXPECT_EQ(manager->GetNextSevenEveningsTimeDifference(), expected);

    Preload();
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 7u) << "cancel-previous keeps reminders of one tag at other times";
    EXPECT_EQ(pending.front(), std::string("Message_QX7_daily_1@") + c.firstEvening);
    EXPECT_EQ(pending.back(), std::string("Message_QX7_daily_1@") + c.lastEvening);
    const auto calls = Phone::CallsTo(JavaNames::NOTIFICATIONS, "scheduleNotification");
    ASSERT_EQ(calls.size(), 7u);
    // The call carries the localized text, an empty second text and the delay in seconds, not a
    // fire time. The tag comes after the flag that follows the delay.
    EXPECT_EQ(calls[0].args, R"(("text of Message.Message_QX7_daily_1", "", )" + std::to_string(c.firstDelay) +
                                 R"(L, true, "Message_QX7_daily_1", false))");
    // The whole record is compared, so this also shows that no refusal was counted. The flag set
    // to true is what keeps later launches from scheduling the series again.
    EXPECT_EQ(Stored(), R"({"AuthorizationCancelTime":0,"AuthCancelDate":[],"HasSendIntervalSchedule":true})");
    EXPECT_EQ(Prompts(), 0u) << "notifications on: no prompt";
}

// The dropped half second moves every reminder that much earlier.
INSTANTIATE_TEST_SUITE_P(
    Table, EveningDelayTest,
    testing::Values(EveningCase{"HalfAMinuteBefore", 18, 59, 30, 0, 30, "2026-03-05 19:00:00", "2026-03-11 19:00:00"},
                    EveningCase{"FractionDropped", 18, 59, 30, 500, 29, "2026-03-05 18:59:59", "2026-03-11 18:59:59"},
                    EveningCase{"Exactly", 19, 0, 0, 0, 0, "2026-03-05 19:00:00", "2026-03-11 19:00:00"},
                    EveningCase{"OneSecondAfter", 19, 0, 1, 0, 86399, "2026-03-06 19:00:00", "2026-03-12 19:00:00"},
                    EveningCase{"Midnight", 0, 0, 0, 0, 68400, "2026-03-05 19:00:00", "2026-03-11 19:00:00"}),
    [](const testing::TestParamInfo<EveningCase>& info) { return std::string(info.param.name); });

TEST_F(NotificationManagerTest, WithNotificationsOnThePreloadWithdrawsTheComeBackAndSchedulesOncePerInstall) {
    NotificationsOn(true);
    // Forgets the calls made during setup, so that the order checked below starts with the
    // preload.
    Phone::ClearCalls();
    Preload();
    const auto calls = Phone::Calls();
    ASSERT_FALSE(calls.empty());
    std::vector<std::string> members;
    for (const auto& call : calls) {
        // Questions about the notification state are left out because only changes matter here. A
        // cancel keeps its arguments, so that the check can see which tag was withdrawn.
        if (call.className == JavaNames::NOTIFICATIONS && call.member != "areNotificationsEnabled")
            members.push_back(call.member + (call.member == "cancel" ? call.args : ""));
    }
    // One cancel and seven schedules.
    ASSERT_EQ(members.size(), 8u);
    EXPECT_EQ(members[0], R"(cancel("Message_QX7_event_1"))") << "the come-back reminder goes first";

    // A later launch reads the record and schedules nothing more, at a preload or a focus gain.
    manager->notificationData = NotificationData{};
    // Only the call log is emptied; the seven reminders stay pending. The record in memory was
    // reset just before, so the flag that stops a second series can come only from the stored
    // text.
    Phone::ClearCalls();
    Preload();
    engine::Application::SendFocus(true);
    EXPECT_TRUE(Phone::CallsTo(JavaNames::NOTIFICATIONS, "scheduleNotification").empty());
    EXPECT_EQ(NotificationLibrary::Pending().size(), 7u);
}

TEST_F(NotificationManagerTest, RefusalsAreCountedOnceADayAndTheThirdEndsThePrompts) {
    PlayerAnswers(PhoneScript::PermissionAnswer::Denied);
    Preload();  // day 1: the first launch asks
    EXPECT_EQ(Prompts(), 1u);
    // Month and day are stored without leading zeros, and the scheduling flag stays false because
    // notifications are off.
    EXPECT_EQ(Stored(),
              R"({"AuthorizationCancelTime":1,"AuthCancelDate":["2026/3/5"],"HasSendIntervalSchedule":false})");
    engine::Application::SendFocus(false);
    engine::Application::SendFocus(true);
    EXPECT_EQ(manager->notificationData.AuthorizationCancelTime, 1) << "a focus gain the same day counts nothing";
    EXPECT_TRUE(NotificationLibrary::Pending().empty()) << "notifications off: nothing scheduled";

    At(2026, 3, 6, 9, 0, 0);  // day 2: coming back with notifications off counts as refusing
    engine::Application::SendFocus(true);
    EXPECT_EQ(manager->notificationData.AuthCancelDate, (std::vector<std::string>{"2026/3/5", "2026/3/6"}));
    // The focus gain has already entered today's date, so this preload finds it in the record and
    // does not ask, although the count is still only 2.
    Preload();
    EXPECT_EQ(Prompts(), 1u) << "already refused today";

    At(2026, 3, 7, 9, 0, 0);  // day 3: count 2 still allows the prompt
    // Both conditions for asking hold: the count is below 3 and today's date is not in the list.
    // The refusal then raises the count to 3, which ends the prompts for good.
    Preload();
    EXPECT_EQ(Prompts(), 2u);
    EXPECT_EQ(manager->notificationData.AuthorizationCancelTime, 3);

    At(2026, 3, 8, 9, 0, 0);  // day 4: never asked again, whatever the answer would be
    PlayerAnswers(PhoneScript::PermissionAnswer::Granted);
    Preload();
    EXPECT_EQ(Prompts(), 2u);
    // This way of asking does not look at the refusal count, so a player who used up the prompts
    // can still be led to the settings.
    manager->ShowRequestNotificationPermission();
    Frames(1);
    EXPECT_NE(UIFormHelper::GetUIFormLogic<UIFormNotificationRequestLogic>(), nullptr)
        << "the settings popup still opens";
}

TEST_F(NotificationManagerTest, AGrantedPromptCountsNothingAndTheNextFocusGainSchedules) {
    PlayerAnswers(PhoneScript::PermissionAnswer::Granted);
    Preload();
    EXPECT_EQ(Prompts(), 1u);
    EXPECT_EQ(manager->notificationData.AuthorizationCancelTime, 0);
    EXPECT_TRUE(NotificationLibrary::Pending().empty()) << "the preload asked before the answer came";
    // The test never switches notifications on itself; the granted answer does that on the phone.
    // The manager notices at the next focus gain, so without one the series would wait.
    engine::Application::SendFocus(true);
    EXPECT_EQ(NotificationLibrary::Pending().size(), 7u) << "the next focus gain schedules the series";
}

TEST_F(NotificationManagerTest, ADontAskAgainCountsAsARefusal) {
    PlayerAnswers(PhoneScript::PermissionAnswer::DeniedAndDontAskAgain);
    // The count rises by one, just as for a plain refusal.
    Preload();
    EXPECT_EQ(manager->notificationData.AuthorizationCancelTime, 1);
}

TEST_F(NotificationManagerTest, ThePromptNeedsThePrivacyConsent) {
    // Has to come before the preload, which checks the consent when it runs. The other tests start
    // with the consent in place.
    PlayerPrefs::PRIVACY->Value(false);
    Preload();
    EXPECT_EQ(Prompts(), 0u);
}

TEST_F(NotificationManagerTest, DeparturesScheduleTheComeBackReminderAndReturnsWithdrawIt) {
    NotificationsOn(true);
    // The clock stands at 10:00 on 5 March, and the reminder is due 86400 seconds later, at the
    // same time on the next day.
    engine::Application::SendFocus(false);
    EXPECT_EQ(Pending(), (std::vector<std::string>{"Message_QX7_event_1@2026-03-06 10:00:00"}));
    engine::Application::SendFocus(true);
    // Eight would mean that the come-back reminder was still pending next to the series.
    EXPECT_EQ(Pending().size(), 7u) << "the return schedules the series and withdraws the come-back reminder";

    framework::Localization::RemoveAllRawStrings();
    engine::Application::SendFocus(false);
    // The log still holds the series and the first departure, so only the last entry belongs to
    // this one.
    EXPECT_EQ(Phone::CallsTo(JavaNames::NOTIFICATIONS, "scheduleNotification").back().args,
              R"(("", "", 86400L, true, "Message_QX7_event_1", false))")
        << "a missing text is sent empty";

    PlayerPrefs::PRIVACY->Value(false);
    Phone::ClearCalls();
    engine::Application::SendFocus(false);
    EXPECT_TRUE(Phone::CallsTo(JavaNames::NOTIFICATIONS, "scheduleNotification").empty()) << "privacy off";
    // The reminder from the departure before the consent was withdrawn can still be pending, so
    // the withdrawal must not depend on the consent.
    engine::Application::SendFocus(true);
    EXPECT_EQ(Phone::CallsTo(JavaNames::NOTIFICATIONS, "cancel").size(), 1u) << "returning still withdraws";

    // Disabling has to end the focus handling altogether; otherwise the return below would send a
    // cancel as it did above.
    manager->SetEnabled(false);
    Phone::ClearCalls();
    engine::Application::SendFocus(true);
    EXPECT_TRUE(Phone::CallsTo(JavaNames::NOTIFICATIONS, "cancel").empty()) << "a disabled manager does not listen";
}

// A stored text, the number of warnings that loading it causes, and the record expected in memory
// afterwards.
struct StoreCase {
    const char* name;
    std::string stored;
    size_t warnings;
    NotificationData loaded;
};
std::ostream& operator<<(std::ostream& os, const StoreCase& c) { return os << c.name; }

class NotificationStoreTest : public NotificationManagerTest, public testing::WithParamInterface<StoreCase> {};

TEST_P(NotificationStoreTest, ABadRecordIsOneWarningAndAFreshRecordWithTheStoredTextKept) {
    const StoreCase& c = GetParam();
    PlayerPrefs::NOTIFICATION_DATA->Value(c.stored);
    // Leaves only the warnings of LoadData to be counted.
    log.Clear();
    ASSERT_NO_THROW(manager->LoadData());
    EXPECT_EQ(log.Count(engine::LogType::Warning), c.warnings);
    // Comparing the JSON forms covers all stored members at once.
    EXPECT_EQ(manager->notificationData.ToJson(), c.loaded.ToJson());
    EXPECT_EQ(Stored(), c.stored) << "nothing is written until a save";
    // The record that replaces a bad one must be usable for the next step of the preload. This
    // comes after the check of the stored text because a refusal can save the record.
    EXPECT_NO_THROW(manager->RequestPermissions());
}

// Missing members, unknown members and a bare null load without a warning. A member of the wrong
// kind, a fraction or a number out of range gives one warning and default values. 4294967296 is 2
// to the power of 32, which would turn into a harmless-looking 0 if it were cut to 32 bits, and
// 1e999 is more than a double can hold.
INSTANTIATE_TEST_SUITE_P(
    Table, NotificationStoreTest,
    testing::Values(StoreCase{"Good",
                              R"({"AuthorizationCancelTime":2,"AuthCancelDate":["2026/3/1","2026/3/2"],)"
                              R"("HasSendIntervalSchedule":true})",
                              0, NotificationData{2, {"2026/3/1", "2026/3/2"}, true}},
                    StoreCase{"MissingMembersKeepDefaults", R"({"HasSendIntervalSchedule":true,"Other":1})", 0,
                              NotificationData{0, {}, true}},
                    StoreCase{"JsonNull", "null", 0, NotificationData{}},
                    StoreCase{"NotJson", "{\"AuthorizationCancelTime\":", 1, NotificationData{}},
        StoreCase{"NumberBeyondADouble", R"({"AuthorizationCancelTime":1e999})", 1, NotificationData{}},
                    StoreCase{"NotAnObject", "[1, 2]", 1, NotificationData{}},
                    StoreCase{"CountAsText", R"({"AuthorizationCancelTime":"2"})", 1, NotificationData{}},
                    StoreCase{"CountBeyond32Bits", R"({"AuthorizationCancelTime":4294967296})", 1, NotificationData{}},
                    StoreCase{"CountFractional", R"({"AuthorizationCancelTime":1.5})", 1, NotificationData{}},
                    StoreCase{"DateNotText", R"({"AuthCancelDate":[20260301]})", 1, NotificationData{}},
                    StoreCase{"DatesNull", R"({"AuthCancelDate":null})", 1, NotificationData{}},
                    StoreCase{"FlagAsNumber", R"({"HasSendIntervalSchedule":1})", 1, NotificationData{}}),
    [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

TEST_F(NotificationManagerTest, ThePopupSendsThePlayerToTheSettingsAndCloses) {
    // The popup opens because notifications are off and the consent is given; the end of this test
    // takes away one of these at a time.
    manager->ShowRequestNotificationPermission();
    Frames(1);
    auto* popup = UIFormHelper::GetUIFormLogic<UIFormNotificationRequestLogic>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txt_desc->text(), "text of UIForm.NotificationRequest.Title");
    EXPECT_EQ(popup->btn_confirm->GetComponentInChildren<engine::Text>(true)->text(),
              "text of UIForm.NotificationRequest.GoOpen");
    ASSERT_TRUE(popup->btn_close) << "the template's close button";
    popup->btn_confirm->onClick.Invoke();
    // The closing takes effect over the following frames, so the form is looked up only after
    // them.
    Frames(2);
    EXPECT_EQ(Phone::CallsTo(JavaNames::NOTIFICATIONS, "openAppNotificationSettings").size(), 1u);
    EXPECT_EQ(UIFormHelper::GetUIForm<UIFormNotificationRequestLogic>(), nullptr);
    EXPECT_EQ(manager->notificationData.AuthorizationCancelTime, 0) << "the popup counts no refusal";

    // In the first call only the notification state stands in the way, in the second only the
    // missing consent, so each condition has to hold back the popup alone. One check at the end
    // covers both.
    NotificationsOn(true);
    manager->ShowRequestNotificationPermission();
    NotificationsOn(false);
    PlayerPrefs::PRIVACY->Value(false);
    manager->ShowRequestNotificationPermission();
    Frames(1);
    EXPECT_EQ(UIFormHelper::GetUIForm<UIFormNotificationRequestLogic>(), nullptr) << "notifications on or privacy off";
}

TEST_F(NotificationManagerTest, ThePopupKeepsAnActionOnlyFromAFullList) {
    int pressed = 0;
    const UIFormNotificationRequestLogic::Action press = [&pressed] { ++pressed; };
    using Args = UIFormNotificationRequestLogic::Args;
    // The list holds the description, the button's label and the action, in this order. The action
    // is kept only when all three are there.
    UIFormHelper::OpenUIForm<UIFormNotificationRequestLogic>(Args{std::string("a"), std::string("b"), press});
    Frames(1);
    // The same pointer is used to the end of the test, because opening a form that is already open
    // refreshes it instead of making a second one.
    auto* popup = UIFormHelper::GetUIFormLogic<UIFormNotificationRequestLogic>();
    ASSERT_NE(popup, nullptr);
    popup->btn_confirm->onClick.Invoke();
    EXPECT_EQ(pressed, 1);

    // The shorter list also has to drop the action kept from the first opening, or the next click
    // would raise the count to 2.
    UIFormHelper::OpenUIForm<UIFormNotificationRequestLogic>(Args{5, std::string("b")});  // a refocus
    EXPECT_EQ(popup->txt_desc->text(), "5") << "items show by their text form";
    popup->btn_confirm->onClick.Invoke();
    EXPECT_EQ(pressed, 1) << "two items: no action";

    // An argument that is not a list clears both texts, so nothing from the previous opening stays
    // visible.
    UIFormHelper::OpenUIForm<UIFormNotificationRequestLogic>(std::string("not a list"));
    EXPECT_EQ(popup->txt_desc->text(), "");
    EXPECT_EQ(popup->btn_confirm->GetComponentInChildren<engine::Text>(true)->text(), "");
}

}  // namespace notification_manager_test
