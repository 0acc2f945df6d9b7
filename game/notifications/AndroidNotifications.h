#pragma once
// The backend on the phone: static calls of the maker's notification library, and the
// engine's runtime permission for the prompt. Errors of the phone reach the caller.
#include "engine/android/JavaClass.h"
#include "game/notifications/INotifications.h"

namespace notifications {

class AndroidNotifications : public INotifications {
public:
    AndroidNotifications();

    // Level 32 and lower have no prompt: the answer is the current enabled state.
    void RequestAuthorization(std::function<void(bool)> callback) override;
    // The library takes (content, title, seconds, cancelPrevious, tag, foreground); a none
    // title or tag goes as "".
    void ScheduleLocalNotification(const Text& content, std::int64_t expectShowAfterSeconds, const Text& tag,
                                   const Text& title, bool cancelPrevious, bool canShowInForeground) override;
    void SetIsPaidUser() override;
    void Cancel(const Text& tag) override;
    void CancelAll() override;
    bool IsNotificationEnabled() override;
    void OpenNotificationSettings() override;

    // Android's API level (Build.VERSION.SDK_INT).
    static int GetSDKInt();

    // The newest level without the runtime notification permission.
    static constexpr int LAST_LEVEL_WITHOUT_PROMPT = 32;

private:
    engine::android::JavaClass sdk;
};

}  // namespace notifications
