/*
 * Forwards instance calls and field access to the phone's object, and checks that answers have the
 * type the caller asked for. A handle without an object records the call in the bridge and answers
 * null instead. CheckAnswer only reports a mismatch; the default itself comes from the JavaValue
 * accessor that FromAnswer calls next.
 */
#include "engine/android/JavaObject.h"

#include "engine/android/JavaBridge.h"
#include "engine/core/Log.h"

namespace engine::android {

namespace detail {

void CheckAnswer(const JavaValue& answer, JavaType wanted, const std::string& className, const std::string& member) {
    // Null is the answer of a member the phone does not model: quietly the default.
    const auto type = answer.Type();
    if (type == JavaType::Null || type == wanted) return;
    // These two exceptions mirror the widening in AsLong and AsDouble and must stay in step with
    // them. The reverse is a mismatch: a long answer of 5 read as int warns and gives 0.
    if (wanted == JavaType::Long && type == JavaType::Int) return;
    if (wanted == JavaType::Double && type == JavaType::Float) return;
    Log::Warning("Java answer of " + className + "." + member + " is " + answer.ToString() + " (" + ToString(type) +
                 "), expected " + ToString(wanted) + "; using the default");
}

}  // namespace detail

JavaValue JavaObject::CallValue(const std::string& method, std::vector<JavaValue> args) const {
    if (!impl_) {
        JavaBridge::RecordUnhandled({ClassName(), method, std::move(args), false});
        return {};
    }
    return impl_->Call(method, args);
}

JavaValue JavaObject::GetValue(const std::string& field) const {
    if (!impl_) {
        JavaBridge::RecordUnhandled({ClassName(), field, {}, false});
        return {};
    }
    return impl_->Get(field);
}

void JavaObject::SetValue(const std::string& field, JavaValue value) const {
    if (!impl_) {
        JavaBridge::RecordUnhandled({ClassName(), field, {std::move(value)}, false});
        return;
    }
    impl_->Set(field, value);
}

}  // namespace engine::android
