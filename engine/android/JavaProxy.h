#pragma once
// A Java interface implemented by the game; the phone calls it from any thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/android/JavaValue.h"

namespace engine::android {

class JavaProxy {
public:
    explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;

    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    // Called on the phone's thread, which may be any thread: hand game work to the main loop.
    virtual JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) = 0;

    const std::string& InterfaceName() const { return interfaceName_; }

private:
    std::string interfaceName_;
};

// How the phone calls a proxy. An exception must not unwind into the Java side, so it is
// logged as an exception entry at "<interface>.<method>" and the call answers null.
JavaValue InvokeProxy(const std::shared_ptr<JavaProxy>& proxy, const std::string& method,
                      const std::vector<JavaValue>& args);

}  // namespace engine::android
