/*
 * Routes calls and field reads on one Java instance into its own MemberTable, under the class name
 * kept by the base class. Two objects of one class can therefore answer differently, yet they
 * share log names and scripted failures.
 */
#pragma once
// A Java object of the simulated phone: instance methods and fields from a member table.
#include <memory>
#include <string>
#include <vector>

#include "device/MemberTable.h"
#include "engine/android/JavaObjectImpl.h"

namespace device {

class SimulatedObject : public engine::android::JavaObjectImpl {
public:
    explicit SimulatedObject(std::string className) : JavaObjectImpl(std::move(className)) {}

    // Returns the object itself for chaining.
    SimulatedObject& Method(std::string name, std::vector<engine::android::JavaType> params, JavaHandler handler) {
        members_.Method(std::move(name), std::move(params), std::move(handler));
        return *this;
    }
    SimulatedObject& Field(std::string name, JavaGetter getter) {
        members_.Field(std::move(name), std::move(getter));
        return *this;
    }

    engine::android::JavaValue Call(const std::string& method, const JavaArgs& args) override {
        // The false marks an instance member, which the log writes with "#".
        return members_.Call(ClassName(), method, args, false);
    }
    engine::android::JavaValue Get(const std::string& field) override {
        return members_.Get(ClassName(), field, false);
    }

private:
    MemberTable members_;
};

}  // namespace device
