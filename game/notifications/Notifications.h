#pragma once
// The notification facade: a component on the persistent object "Notifications", made on
// first use, forwarding to a backend chosen when it is built (the phone's library, or the
// grant-all backend in the editor). Permission answers reach the caller through a routine
// of the facade one frame after they arrive, so they run inside the frame's routines.
//
//   Notifications::RequestAuthorization([](bool granted) { ... });
//   Notifications::ScheduleLocalNotification(body, 86400, "tag", std::nullopt, true, false);
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "game/notifications/INotifications.h"

namespace notifications {

class Notifications : public engine::MonoBehaviour {
    ENGINE_OBJECT(Notifications, engine::MonoBehaviour)
public:
    using Text = INotifications::Text;

    Notifications();

    // The facade, creating its object when there is none.
    static Notifications* Instance();

    static void RequestAuthorization(std::function<void(bool)> callback);
    static void ScheduleLocalNotification(const Text& content, std::int64_t expectShowAfterSeconds, const Text& tag,
                                          const Text& title, bool cancelPrevious, bool canShowInForeground);
    static void SetIsPaidUser();
    static void Cancel(const Text& tag);
    static void CancelAll();
    static bool IsNotificationEnabled();
    static void OpenNotificationSettings();

    INotifications& Impl() { return *_impl; }

protected:
    // The first instance becomes the facade and stays across scene loads; a later one
    // removes its own object.
    void Awake() override;

private:
    engine::Routine HandOn(std::function<void(bool)> callback, bool granted);

    static engine::Ref<Notifications> _instance;
    std::unique_ptr<INotifications> _impl;
};

}  // namespace notifications
