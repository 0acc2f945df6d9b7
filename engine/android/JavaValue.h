#pragma once
// One value crossing the Java bridge: an argument, an answer or a field.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine::android {

class JavaObjectImpl;
class JavaProxy;

enum class JavaType { Null, Bool, Int, Long, Float, Double, String, Object, Proxy };

const char* ToString(JavaType type);

class JavaValue {
public:
    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    // Every arithmetic type maps onto a Java primitive: bool, int for 32 bits and less,
    // long above, float, double.
    template <class T>
    requires std::is_arithmetic_v<T> JavaValue(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            value_ = value;
        } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
            value_ = static_cast<std::int32_t>(value);
        } else if constexpr (std::is_integral_v<T>) {
            value_ = static_cast<std::int64_t>(value);
        } else if constexpr (std::is_same_v<T, float>) {
            value_ = value;
        } else {
            value_ = static_cast<double>(value);
        }
    }
    JavaValue(std::string value) : value_(std::move(value)) {}
    JavaValue(std::string_view value) : value_(std::string(value)) {}
    // A null C string is a Java null, not an empty text.
    JavaValue(const char* value) {
        if (value) value_ = std::string(value);
    }
    template <class T>
    requires(std::is_base_of_v<JavaObjectImpl, T>) JavaValue(std::shared_ptr<T> object) {
        if (object) value_ = std::shared_ptr<JavaObjectImpl>(std::move(object));
    }
    template <class T>
    requires(std::is_base_of_v<JavaProxy, T>) JavaValue(std::shared_ptr<T> proxy) {
        if (proxy) value_ = std::shared_ptr<JavaProxy>(std::move(proxy));
    }

    JavaType Type() const { return static_cast<JavaType>(value_.index()); }
    bool IsNull() const { return Type() == JavaType::Null; }

    // Accessors never throw: a value of another type answers the default. Widening that
    // loses nothing is allowed (int read as long, float read as double).
    bool AsBool() const;
    std::int32_t AsInt() const;
    std::int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    const std::string& AsString() const;
    std::shared_ptr<JavaObjectImpl> AsObject() const;
    std::shared_ptr<JavaProxy> AsProxy() const;

    // For call logs: null, true, 5, 5L, 1.5f, 1.5, "text", object(cls), proxy(iface).
    std::string ToString() const;

    bool operator==(const JavaValue& other) const = default;

private:
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                 std::shared_ptr<JavaObjectImpl>, std::shared_ptr<JavaProxy>>
        value_;
};

// "(1, "a", null)"
std::string ToString(const std::vector<JavaValue>& args);

}  // namespace engine::android
