/*
 * Checks how the phone calls back into C++ through InvokeProxy. The call reaches the listener's
 * Invoke on the calling thread, and its return value goes back to the phone. An exception stops at
 * InvokeProxy, which logs it and answers null, so it does not end the phone's thread. The tests
 * collect log entries through a subscription and must remove it before the variables it captures
 * go away.
 */
#include "engine/android/JavaProxy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine::android {
namespace {

class AdListener : public JavaProxy {
public:
    AdListener() : JavaProxy("com.x.Sdk$OnAdEventListener") {}

    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) override {
        // Recorded before any throw, so failing calls appear in the list too.
        received.push_back(method + ToString(args));
        if (method == "onAdEvent") return static_cast<int>(args.size());
        if (method == "throwStd") throw std::runtime_error("bad payload");
        // An int is no std::exception, so it tests the handler for everything else, which has no
        // message to log.
        if (method == "throwOther") throw 42;
        return {};
    }

    std::vector<std::string> received;
};

std::vector<LogEntry> ExceptionEntriesOf(const std::vector<LogEntry>& entries) {
    std::vector<LogEntry> out;
    for (const auto& e : entries)
        if (e.type == LogType::Exception) out.push_back(e);
    return out;
}

TEST(JavaProxyTest, CalledFromAnotherThreadWithExceptionsCaughtAndLogged) {
    std::mutex mutex;
    std::vector<LogEntry> entries;
    const auto token = Log::Subscribe([&](const LogEntry& e) {
        std::lock_guard lock(mutex);
        entries.push_back(e);
    });

    const auto listener = std::make_shared<AdListener>();
    JavaValue answered, afterStd, afterOther;
    std::thread phone([&] {
        // The listener answers with the number of arguments, here 2.
        answered = InvokeProxy(listener, "onAdEvent", {"{\"type\":\"VIDEO\"}", 2});
        afterStd = InvokeProxy(listener, "throwStd", {});
        afterOther = InvokeProxy(listener, "throwOther", {1});
    });
    // After the join the answers and the listener's list can be read without a lock.
    phone.join();
    Log::Unsubscribe(token);

    EXPECT_EQ(answered, JavaValue(2));
    EXPECT_TRUE(afterStd.IsNull());
    EXPECT_TRUE(afterOther.IsNull());
    const std::vector<std::string> received = {"onAdEvent(\"{\\\"type\\\":\\\"VIDEO\\\"}\", 2)", "throwStd()",
                                               "throwOther(1)"};
    EXPECT_EQ(listener->received, received) << "methods and arguments arrive as sent";

    const auto exceptions = ExceptionEntriesOf(entries);
    ASSERT_EQ(exceptions.size(), 2u);
    EXPECT_EQ(exceptions[0].message, "bad payload");
    // The stack trace is built from the proxy's interface name and the method called.
    EXPECT_EQ(exceptions[0].stackTrace, "at com.x.Sdk$OnAdEventListener.throwStd");
    EXPECT_EQ(exceptions[1].message, "unknown exception");
    EXPECT_EQ(exceptions[1].stackTrace, "at com.x.Sdk$OnAdEventListener.throwOther");
}

TEST(JavaProxyTest, NullProxyAnswersNullWithAWarning) {
    std::vector<LogEntry> entries;
    const auto token = Log::Subscribe([&](const LogEntry& e) { entries.push_back(e); });
    EXPECT_TRUE(InvokeProxy(nullptr, "onAdEvent", {}).IsNull());
    Log::Unsubscribe(token);
    // Exactly one entry, and a warning, so a null proxy is not reported as an exception.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, LogType::Warning);
}

}  // namespace
}  // namespace engine::android
