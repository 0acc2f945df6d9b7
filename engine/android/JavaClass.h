#pragma once
// The game's handle on a Java class, by name. The class is looked up at every call, so a
// handle made before the phone registers its classes still reaches them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/android/JavaObject.h"
#include "engine/android/JavaValue.h"

namespace engine::android {

class JavaClass {
public:
    explicit JavaClass(std::string_view className);

    const std::string& ClassName() const { return className_; }

    // A class the phone does not have answers R's default and its calls go to the bridge's
    // unhandled-call log. Exceptions raised by the phone's class reach the caller.
    template <class R = void, class... A>
    R CallStatic(const std::string& method, A&&... args) const {
        return detail::FromAnswer<R>(CallStaticValue(method, detail::ToJavaValues(std::forward<A>(args)...)),
                                     className_, method);
    }

    template <class R>
    R GetStatic(const std::string& field) const {
        return detail::FromAnswer<R>(GetStaticValue(field), className_, field);
    }

    template <class T>
    void SetStatic(const std::string& field, T&& value) const {
        SetStaticValue(field, detail::ToJavaValue(std::forward<T>(value)));
    }

    // A null object (naming this class) when the class is missing or makes none.
    template <class... A>
    JavaObject New(A&&... args) const {
        return NewValue(detail::ToJavaValues(std::forward<A>(args)...));
    }

    JavaValue CallStaticValue(const std::string& method, std::vector<JavaValue> args) const;
    JavaValue GetStaticValue(const std::string& field) const;
    void SetStaticValue(const std::string& field, JavaValue value) const;
    JavaObject NewValue(std::vector<JavaValue> args) const;

private:
    std::string className_;
};

}  // namespace engine::android
