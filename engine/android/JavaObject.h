#pragma once
// The game's handle on a Java object. Calls go straight to the phone's object; a null object
// answers defaults and its calls go to the bridge's unhandled-call log.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/android/JavaObjectImpl.h"
#include "engine/android/JavaProxy.h"
#include "engine/android/JavaValue.h"

namespace engine::android {

class JavaObject;

namespace detail {

template <class>
inline constexpr bool DEPENDENT_FALSE = false;

template <class A>
JavaValue ToJavaValue(A&& arg);

// Reads an answer as R; a value of another type is a warning and R's default.
template <class R>
R FromAnswer(const JavaValue& answer, const std::string& className, const std::string& member);

// Warns when a non-null answer cannot be read as `wanted`.
void CheckAnswer(const JavaValue& answer, JavaType wanted, const std::string& className, const std::string& member);

template <class... A>
std::vector<JavaValue> ToJavaValues(A&&... args) {
    std::vector<JavaValue> values;
    values.reserve(sizeof...(A));
    (values.push_back(ToJavaValue(std::forward<A>(args))), ...);
    return values;
}

}  // namespace detail

class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(std::shared_ptr<JavaObjectImpl> impl) : impl_(std::move(impl)) {}
    // A null object that still names its class, so calls on it are logged under that name.
    JavaObject(std::shared_ptr<JavaObjectImpl> impl, std::string className)
        : impl_(std::move(impl)), className_(std::move(className)) {}

    bool IsNull() const { return impl_ == nullptr; }
    std::string ClassName() const { return impl_ ? impl_->ClassName() : className_; }
    const std::shared_ptr<JavaObjectImpl>& Impl() const { return impl_; }

    // R: void, bool, int, long long, float, double, std::string, JavaObject or JavaValue.
    // Exceptions raised by the phone's object reach the caller.
    template <class R = void, class... A>
    R Call(const std::string& method, A&&... args) const {
        return detail::FromAnswer<R>(CallValue(method, detail::ToJavaValues(std::forward<A>(args)...)), ClassName(),
                                     method);
    }

    template <class R>
    R Get(const std::string& field) const {
        return detail::FromAnswer<R>(GetValue(field), ClassName(), field);
    }

    template <class T>
    void Set(const std::string& field, T&& value) const {
        SetValue(field, detail::ToJavaValue(std::forward<T>(value)));
    }

    JavaValue CallValue(const std::string& method, std::vector<JavaValue> args) const;
    JavaValue GetValue(const std::string& field) const;
    void SetValue(const std::string& field, JavaValue value) const;

private:
    std::shared_ptr<JavaObjectImpl> impl_;
    std::string className_;
};

namespace detail {

template <class A>
JavaValue ToJavaValue(A&& arg) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, JavaObject>) {
        return JavaValue(arg.Impl());
    } else if constexpr (std::is_constructible_v<JavaValue, A>) {
        return JavaValue(std::forward<A>(arg));
    } else {
        static_assert(DEPENDENT_FALSE<T>, "a Java argument is a bool, number, text, JavaObject, proxy or JavaValue");
    }
}

template <class R>
R FromAnswer(const JavaValue& answer, const std::string& className, const std::string& member) {
    if constexpr (std::is_void_v<R>) {
        (void)answer, (void)className, (void)member;
    } else if constexpr (std::is_same_v<R, JavaValue>) {
        (void)className, (void)member;
        return answer;
    } else if constexpr (std::is_same_v<R, bool>) {
        CheckAnswer(answer, JavaType::Bool, className, member);
        return answer.AsBool();
    } else if constexpr (std::is_same_v<R, int>) {
        CheckAnswer(answer, JavaType::Int, className, member);
        return answer.AsInt();
    } else if constexpr (std::is_same_v<R, long> || std::is_same_v<R, long long>) {
        static_assert(sizeof(R) == 8, "a Java long is 64 bits");
        CheckAnswer(answer, JavaType::Long, className, member);
        return static_cast<R>(answer.AsLong());
    } else if constexpr (std::is_same_v<R, float>) {
        CheckAnswer(answer, JavaType::Float, className, member);
        return answer.AsFloat();
    } else if constexpr (std::is_same_v<R, double>) {
        CheckAnswer(answer, JavaType::Double, className, member);
        return answer.AsDouble();
    } else if constexpr (std::is_same_v<R, std::string>) {
        CheckAnswer(answer, JavaType::String, className, member);
        return answer.AsString();
    } else if constexpr (std::is_same_v<R, JavaObject>) {
        CheckAnswer(answer, JavaType::Object, className, member);
        return JavaObject(answer.AsObject());
    } else {
        static_assert(DEPENDENT_FALSE<R>,
                      "a Java answer is void, bool, int, long long, float, double, std::string, "
                      "JavaObject or JavaValue");
    }
}

}  // namespace detail
}  // namespace engine::android
