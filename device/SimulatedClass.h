/*
 * Routes static calls and field reads from the Java bridge into a MemberTable, adding the class
 * name and the static flag that the log and the failure check need. Register the members first,
 * then hand the object to the bridge.
 */
#pragma once
// A Java class of the simulated phone: static methods and fields from a member table.
#include <memory>
#include <string>
#include <vector>

#include "device/MemberTable.h"
#include "engine/android/JavaClassImpl.h"

namespace device {

class SimulatedClass : public engine::android::JavaClassImpl {
public:
    explicit SimulatedClass(std::string className) : className_(std::move(className)) {}

    // Returns the class itself so that registrations can be chained.
    SimulatedClass& Method(std::string name, std::vector<engine::android::JavaType> params, JavaHandler handler) {
        statics_.Method(std::move(name), std::move(params), std::move(handler));
        return *this;
    }
    SimulatedClass& Field(std::string name, JavaGetter getter) {
        statics_.Field(std::move(name), std::move(getter));
        return *this;
    }

    const std::string& ClassName() const { return className_; }

    engine::android::JavaValue CallStatic(const std::string& method, const JavaArgs& args) override {
        // The true marks the call as static, so the log joins class and member with a dot.
        return statics_.Call(className_, method, args, true);
    }
    engine::android::JavaValue GetStatic(const std::string& field) override {
        return statics_.Get(className_, field, true);
    }

private:
    std::string className_;
    MemberTable statics_;
};

}  // namespace device
