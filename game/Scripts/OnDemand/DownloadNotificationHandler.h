#pragma once
// The completion prompt after a pack's first successful download: the new-mode prompt
// ("UIForm_Notification") opened with (type, action); the action reports the tap and then
// runs the pack's extra step.
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace Tallmoor {

class DownloadNotificationHandler {
public:
    using Action = std::function<void()>;
    // The prompt's open argument: the mode state and the action its enter button runs.
    using NotificationArgs = std::tuple<std::string, Action>;

    struct NotificationAction {
        std::string type;
        std::string trackingId;
        Action extra;  // none: nothing after the tracking event
    };

    DownloadNotificationHandler();

    void ShowCompletionNotification(const std::string& name);
    void ShowNotification(const std::string& type, const std::string& trackingId, Action extra);

    const std::map<std::string, NotificationAction>& notificationActions() const { return _notificationActions; }

private:
    // Closes the story play screen and the story chapter list, each only when open.
    static void CloseStoryForms();

    std::map<std::string, NotificationAction> _notificationActions;
};

}  // namespace Tallmoor
