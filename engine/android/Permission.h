#pragma once
// The engine's Android runtime permissions. A request goes to the phone's permission
// service; its one answer (granted, denied, or denied with "don't ask again") reaches the
// caller's matching callback on the main thread at the start of a later frame.
#include <functional>
#include <string>

namespace engine::android {

struct PermissionCallbacks {
    // Each takes the permission's name; an empty one is skipped.
    std::function<void(const std::string&)> PermissionGranted;
    std::function<void(const std::string&)> PermissionDenied;
    std::function<void(const std::string&)> PermissionDeniedAndDontAskAgain;
};

class Permission {
public:
    static constexpr const char* POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";

    // Errors of the phone's service reach the caller; a phone without the service never
    // answers.
    static void RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks);
};

}  // namespace engine::android
