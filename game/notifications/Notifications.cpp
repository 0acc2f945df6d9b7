/*
 * Offers static notification calls backed by one persistent component. Each call goes through
 * Instance, which creates the object when none is alive, and then to the backend picked in the
 * constructor. Permission answers take a longer way back, through a coroutine started on the
 * facade.
 */
#include "game/notifications/Notifications.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/notifications/AndroidNotifications.h"
#include "game/notifications/DummyNotifications.h"

namespace notifications {

ENGINE_REGISTER_TAGGED(Notifications, "notifications.Notifications", NotificationsFacade)

engine::Ref<Notifications> Notifications::_instance;

Notifications::Notifications() {
    if (engine::Application::isEditor())
        _impl = std::make_unique<DummyNotifications>();
    else
        _impl = std::make_unique<AndroidNotifications>();
}

Notifications* Notifications::Instance() {
    if (Notifications* live = _instance.Get()) return live;
    engine::GameObject::Create("Notifications")->AddComponent<Notifications>();
    // Awake sets _instance, so this relies on AddComponent having run it. The handle is read, and
    // not the AddComponent result, because Awake decides which component is the facade.
    return _instance.Get();
}

void Notifications::Awake() {
    // A destroyed facade reads as null here, so a later component can take its place.
    if (Notifications* current = _instance.Get(); current && current != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = engine::Ref<Notifications>(this);
    engine::DontDestroyOnLoad(gameObject());
}

// The callback is taken by value because the coroutine's frame lives on after the caller has
// returned; a reference could dangle across the wait.
engine::Routine Notifications::HandOn(std::function<void(bool)> callback, bool granted) {
    co_await engine::NextFrame();
    if (callback) callback(granted);
}

void Notifications::RequestAuthorization(std::function<void(bool)> callback) {
    Notifications* facade = Instance();
    facade->_impl->RequestAuthorization(
        [self = engine::Ref<Notifications>(facade), callback = std::move(callback)](bool granted) {
            // If the facade is gone when the answer comes, the answer is dropped and the caller's
            // callback does not run.
            if (self) self->StartCoroutine(self->HandOn(callback, granted));
        });
}

void Notifications::ScheduleLocalNotification(const Text& content, std::int64_t expectShowAfterSeconds, const Text& tag,
                                              const Text& title, bool cancelPrevious, bool canShowInForeground) {
    Instance()->_impl->ScheduleLocalNotification(content, expectShowAfterSeconds, tag, title, cancelPrevious,
                                                 canShowInForeground);
}

void Notifications::SetIsPaidUser() { Instance()->_impl->SetIsPaidUser(); }

void Notifications::Cancel(const Text& tag) { Instance()->_impl->Cancel(tag); }

void Notifications::CancelAll() { Instance()->_impl->CancelAll(); }

bool Notifications::IsNotificationEnabled() { return Instance()->_impl->IsNotificationEnabled(); }

void Notifications::OpenNotificationSettings() { Instance()->_impl->OpenNotificationSettings(); }

}  // namespace notifications
