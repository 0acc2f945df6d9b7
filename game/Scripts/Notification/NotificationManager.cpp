/*
 * Decides when to ask for notification permission and keeps the local reminders in step with the
 * app's focus. The shared state is notificationData, read from PlayerPrefs by LoadData and written
 * back after each counted refusal and after the evening series is scheduled. LoadData has to run
 * first: a default record has no refusals and no series marked, so the prompt could return and the
 * series be scheduled again. Focus changes then drive scheduling, refusal counting and the
 * come-back reminder.
 */
#include "game/Scripts/Notification/NotificationManager.h"

#include <algorithm>
#include <any>
#include <functional>
#include <optional>

#include "engine/core/TypeBuilder.h"
#include "engine/util/DateTime.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/UIForm/UIFormNotificationRequestLogic.h"
#include "game/notifications/Notifications.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(NotificationManager, "Tallmoor.NotificationManager")

using notifications::Notifications;

namespace {

constexpr int EVENINGS = 7;
constexpr int EVENING_HOUR = 19;
constexpr std::int64_t DAY_SECONDS = 86400;

}  // namespace

void NotificationManager::LoadData() {
    const std::optional<std::string> stored = PlayerPrefs::NOTIFICATION_DATA->Value();
    std::optional<NotificationData> read;
    if (stored && !stored->empty()) {
        try {
            read = NotificationData::FromJson(*stored);
        } catch (const std::exception& e) {
            // Remote configuration can write this setting: a bad text must not stop the start.
            Logger::Warn(std::string("[NotificationManager] Stored NotificationDataSave unreadable (") + e.what() +
                         "); starting a fresh record.");
        }
    }
    // An absent, empty, unreadable or JSON null setting all arrive here without a record and get
    // the defaults. Nothing is written back until the next save.
    notificationData = read.value_or(NotificationData{});
}

void NotificationManager::SaveStorage() { PlayerPrefs::NOTIFICATION_DATA->Value(notificationData.ToJson()); }

// Days are stored and compared as this text, so with another format the days already saved would
// no longer match.
std::string NotificationManager::TodayDateStr() { return engine::DateTime::Now().ToString("yyyy/M/d"); }

bool NotificationManager::IsTodayCancelAuth() const {
    const auto& dates = notificationData.AuthCancelDate;
    return std::find(dates.begin(), dates.end(), TodayDateStr()) != dates.end();
}

// Raises the list and the count together and saves at once, so the refusal survives a restart. It
// does not itself look for an entry of the same day.
void NotificationManager::CancelAuth() {
    notificationData.AuthCancelDate.push_back(TodayDateStr());
    notificationData.AuthorizationCancelTime += 1;
    SaveStorage();
}

void NotificationManager::RequestPermissions() {
    if (!Notifications::IsNotificationEnabled() && PlayerPrefs::PRIVACY->Value() && !IsTodayCancelAuth() &&
        notificationData.AuthorizationCancelTime <= DailyMaxCancelAuthTime) {
        // The answer may come after the manager is gone, so the callback holds a Ref and tests it
        // instead of using a bare this.
        Notifications::RequestAuthorization([self = engine::Ref<NotificationManager>(this)](bool granted) {
            if (!granted && self) self->CancelAuth();
        });
    }
    // Asked again at once: the answer above comes on a later frame.
    if (Notifications::IsNotificationEnabled()) {
        Notifications::Cancel(std::string(QuitTag));
        CheckSendIntervalSchedule();
    }
}

std::vector<std::int64_t> NotificationManager::GetNextSevenEveningsTimeDifference() const {
    const engine::DateTime now = engine::DateTime::Now();
    engine::DateTime evening = now.Date().AddHours(EVENING_HOUR);
    // At 20:00 the first evening is tomorrow's, 23 hours or 82800 seconds away. At exactly 19:00
    // today's is kept, with a delay of 0.
    if (now > evening) evening = evening.AddDays(1);
    std::vector<std::int64_t> delays;
    delays.reserve(EVENINGS);
    for (int i = 0; i < EVENINGS; ++i) {
        const std::int64_t ticks = (evening.AddDays(i) - now).Ticks();
        // The division drops any part of a second.
        delays.push_back(ticks / engine::TimeSpan::TicksPerSecond);
    }
    return delays;
}

void NotificationManager::CheckSendIntervalSchedule() {
    // This is called on every permitted start and return to the app; the saved flag keeps the
    // seven reminders from being scheduled again.
    if (notificationData.HasSendIntervalSchedule) return;
    const std::string body = framework::Localization::GetRawString("Message.Message_QX7_daily_1");
    for (const std::int64_t delay : GetNextSevenEveningsTimeDifference()) {
        Notifications::ScheduleLocalNotification(body, delay, std::string(IntervalTag), std::nullopt, true, false);
    }
    notificationData.HasSendIntervalSchedule = true;
    SaveStorage();
}

void NotificationManager::DailyPush() {
    if (!PlayerPrefs::PRIVACY->Value() || !Notifications::IsNotificationEnabled()) return;
    // A missing text gives an empty body rather than a lookup of an unknown key.
    const std::string body = framework::Localization::HasRawString("Message.Message_QX7_event_1")
                                 ? framework::Localization::GetRawString("Message.Message_QX7_event_1")
                                 : std::string();
    Notifications::ScheduleLocalNotification(body, DAY_SECONDS, std::string(QuitTag), std::nullopt, true, false);
}

void NotificationManager::OnApplicationFocus(bool focused) {
    if (isActiveAndEnabled()) OnApplicationFocusChanged(focused);
}

void NotificationManager::OnApplicationFocusChanged(bool hasFocus) {
    if (hasFocus) {
        if (Notifications::IsNotificationEnabled()) {
            CheckSendIntervalSchedule();
        } else if (!IsTodayCancelAuth()) {
            // Coming back with notifications still off counts as that day's refusal.
            CancelAuth();
        }
        // Leaving schedules the reminder under QuitTag, so cancelling by the same tag on return
        // means it only fires after a full day away.
        if (send24Message) Notifications::Cancel(std::string(QuitTag));
    } else if (send24Message) {
        DailyPush();
    }
}

// Does not look at the refusal count, so this route to the system settings stays open after the
// prompt itself has been used up.
void NotificationManager::ShowRequestNotificationPermission() {
    if (Notifications::IsNotificationEnabled() || !PlayerPrefs::PRIVACY->Value()) return;
    UIFormNotificationRequestLogic::Action openSettings = [] {
        Notifications::OpenNotificationSettings();
        UIFormHelper::CloseUIForm<UIFormNotificationRequestLogic>();
    };
    UIFormHelper::OpenUIForm<UIFormNotificationRequestLogic>(UIFormNotificationRequestLogic::Args{
        framework::Localization::GetRawString("UIForm.NotificationRequest.Title"),
        framework::Localization::GetRawString("UIForm.NotificationRequest.GoOpen"), openSettings});
}

}  // namespace Tallmoor
