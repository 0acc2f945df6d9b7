// The notification facade: one persistent instance, the backend by platform, the Android
// calls in the library's argument order, and permission answers handed on one frame later.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "engine/android/JavaNames.h"
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/notifications/AndroidNotifications.h"
#include "game/notifications/DummyNotifications.h"
#include "game/notifications/Notifications.h"
#include "tests/support/PhoneTest.h"

namespace notifications_test {

using device::Phone;
using device::PhoneScript;
using engine::android::JavaNames;
using notifications::Notifications;

// Answers are kept as text such as "yes@3": the grant, then the number of Frame() calls made so
// far. One comparison thus checks both the result and its timing. Frames run directly through
// Frames() do not count.
class NotificationsTest : public testing_support::PhoneTest {
protected:
    // Asks, and records the answer with the frame it came in.
    void Ask() {
        Notifications::RequestAuthorization([this](bool granted) {
            answers.push_back(std::string(granted ? "yes" : "no") + "@" + std::to_string(frame));
        });
    }
    // The counter goes up before the engine frame runs, so an answer that arrives during the first
    // frame reads "@1". A stamp of "@0" would mean it came inside the request itself.
    void Frame() {
        ++frame;
        Frames(1);
    }
    // Joins member and arguments; the recorded arguments bring their own parentheses, giving
    // "cancel" + "(\"tag\")". Reads of the SDK level belong to another class and are left out, so
    // a test that cares about them asks the phone separately.
    static std::vector<std::string> LibraryCalls() {
        std::vector<std::string> out;
        for (const auto& call : Phone::Calls()) {
            if (call.className == JavaNames::NOTIFICATIONS || call.className == JavaNames::PERMISSIONS)
                out.push_back(call.member + call.args);
        }
        return out;
    }

    std::vector<std::string> answers;
    int frame = 0;
};

TEST_F(NotificationsTest, OneFacadeOnAPersistentObjectNamedNotifications) {
    Notifications* facade = Notifications::Instance();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->gameObject()->name(), "Notifications");
    EXPECT_TRUE(engine::World::IsPersistent(facade->gameObject())) << "kept across scene loads";
    EXPECT_EQ(Notifications::Instance(), facade);

    // Held through a Ref because the test looks at the object after it is destroyed, where a raw
    // pointer would dangle. The removal is checked after a frame has run.
    engine::Ref<engine::GameObject> second(engine::GameObject::Create("Second"));
    second->AddComponent<Notifications>();
    Frames(1);
    EXPECT_FALSE(second) << "a later instance removes its own object";
    EXPECT_EQ(Notifications::Instance(), facade);
}

TEST_F(NotificationsTest, TheBackendFollowsThePlatformWhenBuilt) {
    EXPECT_NE(dynamic_cast<notifications::AndroidNotifications*>(&Notifications::Instance()->Impl()), nullptr);
    // The first expectation already built the facade, so a platform change alone would leave its
    // backend as it was. Resetting the world drops that persistent object, and the next Instance()
    // call builds a new one for the Editor.
    engine::Engine::ResetWorld();
    engine::Application::SetPlatform(engine::RuntimePlatform::Editor);
    EXPECT_NE(dynamic_cast<notifications::DummyNotifications*>(&Notifications::Instance()->Impl()), nullptr);
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_NE(dynamic_cast<notifications::DummyNotifications*>(&Notifications::Instance()->Impl()), nullptr)
        << "the backend never changes after construction";
}

TEST_F(NotificationsTest, TheEditorGrantsEverythingThroughTheOneFrameRoutine) {
    // Has to come before the first use of the facade in this test, since the backend is chosen
    // when the facade is built.
    engine::Application::SetPlatform(engine::RuntimePlatform::Editor);
    EXPECT_TRUE(Notifications::IsNotificationEnabled());
    Ask();
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    Frame();
    EXPECT_EQ(answers, std::vector<std::string>{"yes@1"});
    Notifications::ScheduleLocalNotification("x", 5, "t", std::nullopt, true, false);
    Notifications::OpenNotificationSettings();
    EXPECT_TRUE(LibraryCalls().empty()) << "the editor posts nothing";
}

TEST_F(NotificationsTest, LevelThirtyTwoAnswersTheEnabledStateWithoutAPrompt) {
    // The two settings contradict each other: posting is off, yet a prompt would be granted. A
    // "no" can therefore come from the enabled state and not from a prompt.
    Phone::Edit([](PhoneScript& s) {
        s.sdkInt = 32;
        s.notificationsEnabled = false;
        s.notificationPermissionAnswer = PhoneScript::PermissionAnswer::Granted;
    });
    Ask();
    Frame();
    EXPECT_EQ(answers, std::vector<std::string>{"no@1"});
    EXPECT_EQ(LibraryCalls(), std::vector<std::string>{"areNotificationsEnabled()"}) << "no prompt on level 32";
    EXPECT_EQ(Phone::CallsTo(JavaNames::BUILD_VERSION, "SDK_INT").size(), 1u);
}

TEST_F(NotificationsTest, LaterLevelsPromptAndHandTheAnswerOnAFrameAfterItArrives) {
    // The frame counter runs on across the three requests, so each answer lands three frames after
    // its own request: 3, 6 and 9. Granted comes last because the closing check on the enabled
    // state relies on that grant.
    for (const auto answer :
         {PhoneScript::PermissionAnswer::Denied, PhoneScript::PermissionAnswer::DeniedAndDontAskAgain,
          PhoneScript::PermissionAnswer::Granted}) {
        Phone::Edit([answer](PhoneScript& s) { s.notificationPermissionAnswer = answer; });
        Ask();
        for (int i = 0; i < 3; ++i) Frame();
    }
    // The player answers at the next frame, the engine hands that to the main loop's next
    // frame, and the facade's routine a frame after that.
    EXPECT_EQ(answers, (std::vector<std::string>{"no@3", "no@6", "yes@9"}));
    EXPECT_EQ(Phone::CallsTo(JavaNames::PERMISSIONS, "requestUserPermission").at(0).args,
              R"((object(com.tallmoor.engine.GameActivity), "android.permission.POST_NOTIFICATIONS", )"
              R"(proxy(com.tallmoor.engine.PermissionCallbacks)))");
    EXPECT_TRUE(Notifications::IsNotificationEnabled()) << "the grant let the app post";
}

TEST_F(NotificationsTest, AndroidCallsUseTheLibrarysOrderAndSendNoneAsEmpty) {
    // The facade takes body, delay, tag, title and two flags, while the library takes body, title,
    // delay, flag, tag, flag. In the second call "tag" therefore moves from third to fifth place
    // and "Title" from fourth to second. The flags are opposite in each call, so swapping them
    // would show.
    Notifications::ScheduleLocalNotification("body", 86400, std::nullopt, std::nullopt, true, false);
    Notifications::ScheduleLocalNotification("body", 30, std::string("tag"), std::string("Title"), false, true);
    Notifications::Cancel(std::string("tag"));
    Notifications::CancelAll();
    Notifications::SetIsPaidUser();
    Notifications::OpenNotificationSettings();
    EXPECT_EQ(LibraryCalls(), (std::vector<std::string>{
                                  R"(scheduleNotification("body", "", 86400L, true, "", false))",
                                  R"(scheduleNotification("body", "Title", 30L, false, "tag", true))",
                                  R"(cancel("tag"))",
                                  "cancelAll()",
                                  "setIsPaidUser()",
                                  "openAppNotificationSettings(object(com.tallmoor.engine.GameActivity))",
                              }));
}

TEST_F(NotificationsTest, ErrorsOfThePhoneReachTheCaller) {
    // Entries are written as class name, dot, member. The SDK level is read inside the request, so
    // the error leaves Ask() directly instead of turning into a "no" some frames later.
    Phone::Edit([](PhoneScript& s) { s.failingCalls = {"android.os.Build$VERSION.SDK_INT"}; });
    EXPECT_THROW(Ask(), std::exception);
    // Assigning the list replaces the earlier entry, so the SDK read works again and the cancel
    // call is the one that fails.
    Phone::Edit([](PhoneScript& s) { s.failingCalls = {"com.corvane.notification.Notifications.cancel"}; });
    EXPECT_THROW(Notifications::Cancel(std::string("t")), std::exception);
}

}  // namespace notifications_test
