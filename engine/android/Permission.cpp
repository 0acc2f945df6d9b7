/*
 * Sends a permission request to the phone's Java service and routes the answer back to the game.
 * The request carries a proxy that holds the caller's callbacks. When the service invokes it, the
 * method name selects a callback, an atomic flag lets one answer through, and the callback is
 * posted to the main thread.
 */
#include "engine/android/Permission.h"

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "engine/android/Activity.h"
#include "engine/android/JavaClass.h"
#include "engine/android/JavaNames.h"
#include "engine/android/JavaProxy.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine::android {

namespace {

// The service may answer from any thread and, misbehaving, more than once: only the first
// answer is handed to the main loop.
class PermissionAnswer : public JavaProxy {
public:
    explicit PermissionAnswer(PermissionCallbacks callbacks)
        : JavaProxy(JavaNames::PERMISSION_CALLBACKS), callbacks_(std::move(callbacks)) {}

    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) override {
        // A pointer to member stays null for an unknown method name. That case returns before the
        // flag is touched, so an unknown call does not use up the one answer.
        std::function<void(const std::string&)> PermissionCallbacks::*which = nullptr;
        if (method == "onPermissionGranted")
            which = &PermissionCallbacks::PermissionGranted;
        else if (method == "onPermissionDenied")
            which = &PermissionCallbacks::PermissionDenied;
        else if (method == "onPermissionDeniedAndDontAskAgain")
            which = &PermissionCallbacks::PermissionDeniedAndDontAskAgain;
        if (!which) {
            Log::Warning("Permission answer " + method + " is not known; ignored");
            return {};
        }
        // exchange sets the flag and returns its old value in one step, so of two threads
        // answering together only one sees false and goes on.
        if (answered_.exchange(true)) {
            Log::Warning("Permission answered twice; " + method + " ignored");
            return {};
        }
        // A missing argument, or one that is not text, gives the callback an empty name.
        const std::string permission = args.empty() ? std::string() : args[0].AsString();
        // The callback is copied into the task, which therefore does not depend on the proxy still
        // being alive when it runs.
        MainThread::Post([callback = callbacks_.*which, permission] {
            if (callback) callback(permission);
        });
        return {};
    }

private:
    PermissionCallbacks callbacks_;
    std::atomic<bool> answered_{false};
};

}  // namespace

void Permission::RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) {
    auto answer = std::make_shared<PermissionAnswer>(std::move(callbacks));
    JavaClass(JavaNames::PERMISSIONS).CallStatic("requestUserPermission", CurrentActivity(), permission, answer);
}

}  // namespace engine::android
