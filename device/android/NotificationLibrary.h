#pragma once
// The maker's notification library and the engine's permission service on the simulated
// phone. The library keeps the notifications scheduled through it and fires them by the
// engine's clock; the permission service answers the notification prompt from the script.
//
// Scheduling with "cancel previous" replaces a pending notification with the same tag and
// the same fire time only, so a series of reminders under one tag all stay pending.
#include <cstdint>
#include <string>
#include <vector>

namespace device {

struct ScheduledNotification {
    // What "scheduleNotification" answered, from 1.
    int id = 0;
    std::string tag;
    std::string title;
    std::string content;
    // Milliseconds since 1970-01-01 UTC.
    std::int64_t fireAtMs = 0;
    bool showInForeground = false;

    // "2026-12-27 19:00:00 [Message_QX7_daily_1] title: content", at local time.
    std::string ToString() const;
};

class NotificationLibrary {
public:
    // Registers the classes with an empty list; part of installing the phone.
    static void Install();

    // Notifications whose time the clock has not passed yet, earliest first (equal times in
    // scheduling order).
    static std::vector<ScheduledNotification> Pending();
    // Notifications whose time the clock has passed, in firing order.
    static std::vector<ScheduledNotification> Fired();
    // Whether "setIsPaidUser" was called.
    static bool IsPaidUser();
};

}  // namespace device
