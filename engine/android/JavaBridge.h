#pragma once
// The Java classes present on the phone, by class name, and the calls nothing answered.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/JavaValue.h"

namespace engine::android {

class JavaClassImpl;

// A call that reached no Java class or a null object. Constructors are "<init>"; field reads
// and writes are recorded under the field's name.
struct JavaCall {
    std::string className;
    std::string member;
    std::vector<JavaValue> args;
    bool isStatic = false;

    // "a.b.C.method(1, "x")" for static members, "a.b.C#method(...)" for instance ones.
    std::string ToString() const;
};

// All operations may be called from any thread.
class JavaBridge {
public:
    // The oldest unhandled calls are dropped beyond this, so a long run cannot grow without end.
    static constexpr std::size_t MAX_UNHANDLED_CALLS = 4096;

    // Replaces a class already registered under the name; a null class unregisters it.
    static void RegisterClass(std::string_view className, std::shared_ptr<JavaClassImpl> impl);
    static void UnregisterClass(std::string_view className);
    static std::shared_ptr<JavaClassImpl> Find(std::string_view className);
    // Forgets every class and the unhandled-call log: a fresh phone.
    static void Clear();

    static void RecordUnhandled(JavaCall call);
    static std::vector<JavaCall> UnhandledCalls();
    static void ClearUnhandledCalls();

    // JNI spells class names with slashes ("a/b/C"); both spellings name the same class.
    static std::string NormalizeClassName(std::string_view className);
};

}  // namespace engine::android
