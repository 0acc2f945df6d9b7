#pragma once
// A Java exception raised by a native call; it reaches the caller of the call.
#include <stdexcept>
#include <string>

namespace engine::android {

class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClassName, const std::string& message)
        : std::runtime_error(javaClassName + ": " + message), javaClassName_(std::move(javaClassName)) {}

    // e.g. "java.lang.NoSuchMethodError"
    const std::string& JavaClassName() const { return javaClassName_; }

private:
    std::string javaClassName_;
};

}  // namespace engine::android
