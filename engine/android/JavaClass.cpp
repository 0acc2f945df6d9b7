/*
 * Carries static calls, static field access and construction from the game's class handle to the
 * class the phone registered. Each operation asks the bridge for the class again, then either
 * forwards to it or records the call as unhandled and answers a null value. The shared pointer
 * from the lookup is held until the operation returns, so unregistering the class meanwhile cannot
 * destroy it in mid-call.
 */
#include "engine/android/JavaClass.h"

#include "engine/android/JavaBridge.h"
#include "engine/android/JavaClassImpl.h"

namespace engine::android {

JavaClass::JavaClass(std::string_view className) : className_(JavaBridge::NormalizeClassName(className)) {}

JavaValue JavaClass::CallStaticValue(const std::string& method, std::vector<JavaValue> args) const {
    const auto impl = JavaBridge::Find(className_);
    if (!impl) {
        JavaBridge::RecordUnhandled({className_, method, std::move(args), true});
        return {};
    }
    return impl->CallStatic(method, args);
}

JavaValue JavaClass::GetStaticValue(const std::string& field) const {
    const auto impl = JavaBridge::Find(className_);
    if (!impl) {
        JavaBridge::RecordUnhandled({className_, field, {}, true});
        return {};
    }
    return impl->GetStatic(field);
}

void JavaClass::SetStaticValue(const std::string& field, JavaValue value) const {
    const auto impl = JavaBridge::Find(className_);
    if (!impl) {
        JavaBridge::RecordUnhandled({className_, field, {std::move(value)}, true});
        return;
    }
    impl->SetStatic(field, value);
}

JavaObject JavaClass::NewValue(std::vector<JavaValue> args) const {
    const auto impl = JavaBridge::Find(className_);
    if (!impl) {
        JavaBridge::RecordUnhandled({className_, "<init>", std::move(args), true});
        // The null object keeps the class name, so later calls on it are logged under that class.
        // A found class whose New answers null gives the same kind of object below, but without an
        // "<init>" entry in the log.
        return JavaObject(nullptr, className_);
    }
    return JavaObject(impl->New(args), className_);
}

}  // namespace engine::android
