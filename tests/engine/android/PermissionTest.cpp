// The engine's permission request: the service's first answer reaches the matching callback
// on the main thread at the next frame, from whichever thread it came; later or unknown
// answers are warnings.
#include "engine/android/Permission.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/android/JavaBridge.h"
#include "engine/android/JavaClassImpl.h"
#include "engine/android/JavaNames.h"
#include "engine/android/JavaProxy.h"
#include "engine/core/MainThread.h"
#include "tests/support/WorldTest.h"

namespace engine::android {
namespace {

// Keeps the callbacks proxy the request hands over.
class PermissionService : public JavaClassImpl {
public:
    // Records a call when the method name matches and there are exactly three arguments: the
    // permission from the second, the callbacks proxy from the third. Any other call returns an
    // empty value and leaves both fields as they were.
    JavaValue CallStatic(const std::string& method, const std::vector<JavaValue>& args) override {
        if (method == "requestUserPermission" && args.size() == 3) {
            asked = args[1].AsString();
            callbacks = args[2].AsProxy();
        }
        return {};
    }
    std::string asked;
    std::shared_ptr<JavaProxy> callbacks;
};

class PermissionTest : public testing_support::WorldTest {
protected:
    // The base fixture is set up first. The bridge is then cleared before registering, so the
    // request finds this service and no class left from another test.
    void SetUp() override {
        WorldTest::SetUp();
        JavaBridge::Clear();
        service = std::make_shared<PermissionService>();
        JavaBridge::RegisterClass(JavaNames::PERMISSIONS, service);
    }
    void TearDown() override {
        WorldTest::TearDown();
        JavaBridge::Clear();
    }
    // Builds the callbacks in the order granted, denied, never. Each call adds one line to
    // `heard`, with a suffix when it runs off the main thread, so comparing the text also checks
    // the thread. The callbacks capture `this` and must not outlive the fixture; `what` points at
    // a string literal, so copying the pointer is enough.
    PermissionCallbacks Recording() {
        auto note = [this](const char* what) {
            return [this, what](const std::string& permission) {
                heard.push_back(std::string(what) + " " + permission +
                                (MainThread::IsMainThread() ? "" : " off the main thread"));
            };
        };
        return {note("granted"), note("denied"), note("never")};
    }

    std::shared_ptr<PermissionService> service;
    std::vector<std::string> heard;
};

TEST_F(PermissionTest, OnlyTheFirstAnswerReachesTheCallerOnTheMainThread) {
    Permission::RequestUserPermission(Permission::POST_NOTIFICATIONS, Recording());
    ASSERT_EQ(service->asked, Permission::POST_NOTIFICATIONS);
    ASSERT_NE(service->callbacks, nullptr);
    // The thread holds its own reference to the proxy and sends three answers in a fixed order:
    // the first should win, the second is a repeat and the third has an unknown name.
    std::thread other([proxy = service->callbacks] {
        InvokeProxy(proxy, "onPermissionDeniedAndDontAskAgain", {JavaValue(Permission::POST_NOTIFICATIONS)});
        InvokeProxy(proxy, "onPermissionGranted", {JavaValue(Permission::POST_NOTIFICATIONS)});
        InvokeProxy(proxy, "onSomethingElse", {});
    });
    other.join();
    EXPECT_TRUE(heard.empty());
    Frames(1);
    // The exact match covers three things: one answer arrived, it was the first, and it has no
    // thread suffix.
    EXPECT_EQ(heard, std::vector<std::string>{"never android.permission.POST_NOTIFICATIONS"});
    EXPECT_TRUE(log.Contains("Permission answered twice; onPermissionGranted ignored"));
    EXPECT_TRUE(log.Contains("Permission answer onSomethingElse is not known; ignored"));
}

TEST_F(PermissionTest, AnEmptyCallbackIsSkipped) {
    Permission::RequestUserPermission("android.permission.CAMERA", {});
    InvokeProxy(service->callbacks, "onPermissionDenied", {JavaValue("android.permission.CAMERA")});
    Frames(1);
    // The request was made with no callbacks set, so a count of zero shows the answer was dropped
    // without trying to call an empty one.
    EXPECT_EQ(log.Count(LogType::Exception), 0u);
}

}  // namespace
}  // namespace engine::android
