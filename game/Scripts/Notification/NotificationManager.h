#pragma once
// When the game asks for permission to post notifications, and which reminders it
// schedules: seven evening reminders at 19:00 local, once per install, and a come-back
// reminder a day after each departure, withdrawn on return. Refusals are counted at most
// once a day; after the third the system prompt is never shown again.
//
// The preload calls LoadData then RequestPermissions; the daily gift popup's close calls
// ShowRequestNotificationPermission.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/Scripts/Notification/NotificationData.h"
#include "game/tools/MonoSingle.h"

namespace Tallmoor {

class NotificationManager : public MonoSingle<NotificationManager> {
    ENGINE_OBJECT(NotificationManager, MonoSingle<NotificationManager>)
public:
    static constexpr const char* QuitTag = "Message_QX7_event_1";
    static constexpr const char* IntervalTag = "Message_QX7_daily_1";
    // The prompt is allowed while the refusal count is at most this.
    static constexpr int DailyMaxCancelAuthTime = 2;

    NotificationData notificationData;
    bool send24Message = true;

    // A stored record that does not read is one warning and a fresh record.
    void LoadData();
    void SaveStorage();
    void RequestPermissions();
    void ShowRequestNotificationPermission();
    void OnApplicationFocusChanged(bool hasFocus);
    void CheckSendIntervalSchedule();
    // Whole seconds from now to 19:00 local of the next seven evenings (today's when it is
    // not past yet).
    std::vector<std::int64_t> GetNextSevenEveningsTimeDifference() const;
    void DailyPush();
    // Counts a refusal for today and saves.
    void CancelAuth();
    bool TheTargetPlatform() const { return true; }

    static std::string TodayDateStr();
    bool IsTodayCancelAuth() const;

protected:
    // The focus event reaches the manager only while it is enabled.
    void OnApplicationFocus(bool focused) override;
};

}  // namespace Tallmoor
