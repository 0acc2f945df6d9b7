/*
 * Carries notification requests to a Java library by static calls through one class handle made in
 * the constructor. Permission is asked in one of two ways, chosen by the Android API level: an
 * immediate answer from the current state, or the system prompt with a later answer. Optional
 * texts become Java null or an empty string on the way, depending on the argument.
 */
#include "game/notifications/AndroidNotifications.h"

#include <memory>
#include <utility>

#include "engine/android/JavaNames.h"
#include "engine/android/JavaValue.h"
#include "engine/android/Permission.h"

namespace notifications {

using engine::android::JavaNames;
using engine::android::JavaObject;
using engine::android::JavaValue;

namespace {

// A present but empty text stays an empty string; only a none becomes null.
JavaValue OrNull(const INotifications::Text& text) { return text ? JavaValue(*text) : JavaValue(); }

}  // namespace

AndroidNotifications::AndroidNotifications() : sdk(JavaNames::NOTIFICATIONS) {}

int AndroidNotifications::GetSDKInt() {
    return engine::android::JavaClass(JavaNames::BUILD_VERSION).GetStatic<int>("SDK_INT");
}

void AndroidNotifications::RequestAuthorization(std::function<void(bool)> callback) {
    if (GetSDKInt() <= LAST_LEVEL_WITHOUT_PROMPT) {
        // On this path the callback runs before the function returns, so callers cannot count on a
        // delayed answer.
        const bool enabled = IsNotificationEnabled();
        if (callback) callback(enabled);
        return;
    }
    // One answer comes; the callback is shared by the three.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(callback));
    // Fixes the result in advance and returns a listener that ignores the string it is given. The
    // first listener below reports a grant, the other two a refusal.
    auto answer = [shared](bool granted) {
        return [shared, granted](const std::string&) {
            if (*shared) (*shared)(granted);
        };
    };
    engine::android::Permission::RequestUserPermission(engine::android::Permission::POST_NOTIFICATIONS,
                                                       {answer(true), answer(false), answer(false)});
}

void AndroidNotifications::ScheduleLocalNotification(const Text& content, std::int64_t expectShowAfterSeconds,
                                                     const Text& tag, const Text& title, bool cancelPrevious,
                                                     bool canShowInForeground) {
    // The int result is dropped, but its type must still be named, because JNI finds a method by a
    // signature that includes the return type.
    sdk.CallStatic<int>("scheduleNotification", OrNull(content), title.value_or(""), expectShowAfterSeconds,
                        cancelPrevious, tag.value_or(""), canShowInForeground);
}

void AndroidNotifications::SetIsPaidUser() { sdk.CallStatic("setIsPaidUser"); }

void AndroidNotifications::Cancel(const Text& tag) { sdk.CallStatic("cancel", OrNull(tag)); }

void AndroidNotifications::CancelAll() { sdk.CallStatic("cancelAll"); }

bool AndroidNotifications::IsNotificationEnabled() { return sdk.CallStatic<bool>("areNotificationsEnabled"); }

void AndroidNotifications::OpenNotificationSettings() {
    // The activity is fetched at each call and not kept, because Android can destroy and recreate
    // activities.
    const JavaObject activity =
        engine::android::JavaClass(JavaNames::GAME_ACTIVITY).GetStatic<JavaObject>("currentActivity");
    sdk.CallStatic("openAppNotificationSettings", activity);
}

}  // namespace notifications
