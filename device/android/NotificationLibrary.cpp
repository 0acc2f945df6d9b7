/*
 * Simulates the notification library and the permission prompt. Scheduled notifications wait in a
 * list sorted by fire time, and no timer runs: each operation that reads or changes the list first
 * calls FireDue, which moves the overdue ones to the fired list. One mutex guards this state.
 * Permission answers take another path, posted to the main thread and delivered through the
 * caller's proxy.
 */
#include "device/android/NotificationLibrary.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "device/Phone.h"
#include "device/SimulatedClass.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaNames.h"
#include "engine/android/JavaProxy.h"
#include "engine/android/Permission.h"
#include "engine/core/MainThread.h"
#include "engine/util/Clock.h"
#include "engine/util/DateTime.h"

namespace device {

using engine::android::JavaBridge;
using engine::android::JavaNames;
using engine::android::JavaType;
using engine::android::JavaValue;

namespace {

// Far enough for any reminder, near enough that the fire time cannot overflow.
constexpr std::int64_t MAX_DELAY_SECONDS = 100LL * 366 * 24 * 3600;

// The sorted order of pending is a rule FireDue depends on, so insert only through Schedule.
struct State {
    std::mutex mutex;
    std::vector<ScheduledNotification> pending;  // earliest first
    std::vector<ScheduledNotification> fired;
    int nextId = 1;
    bool paidUser = false;
};

State& S() {
    static State state;
    return state;
}

// An alarm goes off once the clock has passed its time, never inside the call that set it,
// so a notification due "now" is still pending when the caller looks.
void FireDue(State& s) {
    // The caller must hold the lock. With now at 5000 and pending times 4000, 5000 and 6000, only
    // the first one fires.
    const std::int64_t now = engine::Clock::UtcUnixMs();
    auto firstLater = std::find_if(s.pending.begin(), s.pending.end(),
                                   [now](const ScheduledNotification& n) { return n.fireAtMs >= now; });
    // Copy before erasing: the erase invalidates the iterators that mark the range.
    s.fired.insert(s.fired.end(), s.pending.begin(), firstLater);
    s.pending.erase(s.pending.begin(), firstLater);
}

// Returns the new id. Ids count up from 1 and are not reused until the next Install.
int Schedule(ScheduledNotification notification, bool cancelPrevious) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Fire first, so that a notification already overdue counts as fired and is not removed as a
    // previous one.
    FireDue(s);
    if (cancelPrevious) {
        // A previous notification is one with the same tag and the same fire time to the
        // millisecond; the same tag at another time stays.
        std::erase_if(s.pending, [&](const ScheduledNotification& n) {
            return n.tag == notification.tag && n.fireAtMs == notification.fireAtMs;
        });
    }
    notification.id = s.nextId++;
    // upper_bound finds the place after equal times, so notifications due together keep the order
    // they were scheduled in: a new 2000 goes behind an existing 2000 and before 3000.
    const auto at =
        std::upper_bound(s.pending.begin(), s.pending.end(), notification.fireAtMs,
                         [](std::int64_t time, const ScheduledNotification& n) { return time < n.fireAtMs; });
    s.pending.insert(at, notification);
    return notification.id;
}

void InstallLibrary() {
    auto library = std::make_shared<SimulatedClass>(JavaNames::NOTIFICATIONS);
    library->Method("areNotificationsEnabled", {},
                    [](const JavaArgs&) { return JavaValue(Phone::Script().notificationsEnabled); });
    // (content, title, seconds, cancelPrevious, tag, canShowInForeground)
    library->Method(
        "scheduleNotification",
        {JavaType::String, JavaType::String, JavaType::Long, JavaType::Bool, JavaType::String, JavaType::Bool},
        [](const JavaArgs& args) {
            ScheduledNotification n;
            n.content = args[0].AsString();
            n.title = args[1].AsString();
            // Clamped before the multiplication, since an extreme Long times 1000 would overflow.
            // The limit is 3162240000 seconds, about 3.16e12 milliseconds, far inside 64 bits. A
            // negative delay is allowed and gives a time already past, which fires at the next
            // look.
            const std::int64_t seconds = std::clamp(args[2].AsLong(), -MAX_DELAY_SECONDS, MAX_DELAY_SECONDS);
            n.fireAtMs = engine::Clock::UtcUnixMs() + seconds * 1000;
            n.tag = args[4].AsString();
            n.showInForeground = args[5].AsBool();
            // Schedule takes the lock itself, so this handler must not hold it.
            return JavaValue(Schedule(std::move(n), args[3].AsBool()));
        });
    library->Method("cancel", {JavaType::String}, [](const JavaArgs& args) {
        State& s = S();
        std::lock_guard lock(s.mutex);
        FireDue(s);
        // Removes every pending notification with this tag, whatever its time. Fired ones stay,
        // and an unknown tag changes nothing.
        std::erase_if(s.pending, [&](const ScheduledNotification& n) { return n.tag == args[0].AsString(); });
        return JavaValue();
    });
    library->Method("cancelAll", {}, [](const JavaArgs&) {
        State& s = S();
        std::lock_guard lock(s.mutex);
        FireDue(s);
        s.pending.clear();
        return JavaValue();
    });
    // The flag can only be turned on from here; Install clears it.
    library->Method("setIsPaidUser", {}, [](const JavaArgs&) {
        State& s = S();
        std::lock_guard lock(s.mutex);
        s.paidUser = true;
        return JavaValue();
    });
    library->Method("openAppNotificationSettings", {JavaType::Object}, [](const JavaArgs&) { return JavaValue(); });
    JavaBridge::RegisterClass(library->ClassName(), library);
}

// The notification prompt answers from the script; a permission already held is granted
// without a prompt, and a grant lets the app post. The phone models no other permission.
void InstallPermissions() {
    auto permissions = std::make_shared<SimulatedClass>(JavaNames::PERMISSIONS);
    // The posted work copies the permission name and the proxy, because args is a reference that
    // need not outlive this call.
    permissions->Method(
        "requestUserPermission", {JavaType::Object, JavaType::String, JavaType::Proxy}, [](const JavaArgs& args) {
            // The player answers the prompt after the call has returned, at the next frame.
            engine::MainThread::Post([permission = args[1].AsString(), callbacks = args[2].AsProxy()] {
                // Denial is the default, and it is also the answer for any permission other than
                // notifications.
                const char* answer = "onPermissionDenied";
                if (permission == engine::android::Permission::POST_NOTIFICATIONS) {
                    const PhoneScript script = Phone::Script();
                    using Answer = PhoneScript::PermissionAnswer;
                    // A permission already held wins over the scripted answer, so a script that
                    // says denied still grants while notifications are enabled.
                    if (script.notificationsEnabled || script.notificationPermissionAnswer == Answer::Granted) {
                        answer = "onPermissionGranted";
                        // Saved before the callback runs, so a callback that asks
                        // areNotificationsEnabled already gets true.
                        if (!script.notificationsEnabled)
                            Phone::Edit([](PhoneScript& s) { s.notificationsEnabled = true; });
                    } else if (script.notificationPermissionAnswer == Answer::DeniedAndDontAskAgain) {
                        answer = "onPermissionDeniedAndDontAskAgain";
                    }
                }
                engine::android::InvokeProxy(callbacks, answer, {JavaValue(permission)});
            });
            return JavaValue();
        });
    JavaBridge::RegisterClass(permissions->ClassName(), permissions);
}

}  // namespace

// Shows the fire time in local time, although it is stored as UTC milliseconds. With tag "daily",
// no title and content "Hi", the line ends in "[daily] Hi".
std::string ScheduledNotification::ToString() const {
    const engine::DateTime local = engine::DateTime::FromUnixMs(fireAtMs).ToLocalTime();
    std::string text = local.ToString("yyyy-MM-dd HH:mm:ss") + " [" + tag + "] ";
    if (!title.empty()) text += title + ": ";
    return text + content;
}

void NotificationLibrary::Install() {
    {
        // The inner block frees the lock before the classes are registered.
        State& s = S();
        std::lock_guard lock(s.mutex);
        s.pending.clear();
        s.fired.clear();
        s.nextId = 1;
        s.paidUser = false;
    }
    InstallLibrary();
    InstallPermissions();
}

std::vector<ScheduledNotification> NotificationLibrary::Pending() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Looking also moves time on: without this step, overdue entries would still be listed as
    // pending.
    FireDue(s);
    return s.pending;
}

std::vector<ScheduledNotification> NotificationLibrary::Fired() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Same step as in Pending, so a notification shows up here even if nothing else touched the
    // library since it came due.
    FireDue(s);
    return s.fired;
}

bool NotificationLibrary::IsPaidUser() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.paidUser;
}

}  // namespace device
