#pragma once
// The members one simulated Java class or object answers. Every call and field read is
// logged with the phone first; then a scripted failure throws, an unknown member or a
// signature that matches no overload throws as Java would, and a known one answers.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/android/JavaValue.h"

namespace device {

using JavaArgs = std::vector<engine::android::JavaValue>;
using JavaHandler = std::function<engine::android::JavaValue(const JavaArgs&)>;
using JavaGetter = std::function<engine::android::JavaValue()>;

class MemberTable {
public:
    // Parameter types of one overload; a null argument fits a String or Object parameter.
    void Method(std::string name, std::vector<engine::android::JavaType> params, JavaHandler handler);
    void Field(std::string name, JavaGetter getter);

    engine::android::JavaValue Call(const std::string& className, const std::string& method, const JavaArgs& args,
                                    bool isStatic) const;
    engine::android::JavaValue Get(const std::string& className, const std::string& field, bool isStatic) const;

private:
    struct Overload {
        std::vector<engine::android::JavaType> params;
        JavaHandler handler;
    };
    static bool Fits(const Overload& overload, const JavaArgs& args);

    std::unordered_map<std::string, std::vector<Overload>> methods_;
    std::unordered_map<std::string, JavaGetter> fields_;
};

}  // namespace device
