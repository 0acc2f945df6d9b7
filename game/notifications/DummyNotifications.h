#pragma once
// The backend off the phone (the editor): everything is allowed and nothing is posted.
#include "game/notifications/INotifications.h"

namespace notifications {

class DummyNotifications : public INotifications {
public:
    void RequestAuthorization(std::function<void(bool)> callback) override {
        if (callback) callback(true);
    }
    void ScheduleLocalNotification(const Text&, std::int64_t, const Text&, const Text&, bool, bool) override {}
    void SetIsPaidUser() override {}
    void Cancel(const Text&) override {}
    void CancelAll() override {}
    bool IsNotificationEnabled() override { return true; }
    void OpenNotificationSettings() override {}
};

}  // namespace notifications
