#pragma once
// What a notification backend does: the permission, tagged local notifications a number of
// seconds ahead, and the app's notification settings. A none text is Java's null.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace notifications {

class INotifications {
public:
    using Text = std::optional<std::string>;

    virtual ~INotifications() = default;

    virtual void RequestAuthorization(std::function<void(bool)> callback) = 0;
    virtual void ScheduleLocalNotification(const Text& content, std::int64_t expectShowAfterSeconds, const Text& tag,
                                           const Text& title, bool cancelPrevious, bool canShowInForeground) = 0;
    virtual void SetIsPaidUser() = 0;
    virtual void Cancel(const Text& tag) = 0;
    virtual void CancelAll() = 0;
    virtual bool IsNotificationEnabled() = 0;
    virtual void OpenNotificationSettings() = 0;
};

}  // namespace notifications
