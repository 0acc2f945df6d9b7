#pragma once
// One argument of a composite format: the handful of value kinds game text is built from.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};

class FormatArg {
public:
    enum class Kind { Null, Bool, Int, UInt, Float, Double, String };

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(std::nullopt_t) {}
    FormatArg(bool value) : value_(value) {}
    // A char is text, as in C#; signed/unsigned char stay numbers.
    FormatArg(char value) : value_(std::string(1, value)) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T value)
        : value_(static_cast<std::int64_t>(value)), bits_(sizeof(T) * 8) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
        : value_(static_cast<std::uint64_t>(value)), bits_(sizeof(T) * 8) {}
    FormatArg(float value) : value_(value) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(const char* value) {
        if (value) value_ = std::string(value);
    }
    FormatArg(std::string value) : value_(std::move(value)) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    template <HasToString T>
    FormatArg(const T& value) : value_(std::string(value.ToString())) {}
    template <class T>
    FormatArg(const std::optional<T>& value) {
        if (value) *this = FormatArg(*value);
    }
    // Any other pointer would silently become a bool.
    template <class T>
    FormatArg(const T*) = delete;

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool IsNull() const { return kind() == Kind::Null; }
    // Width of the original integer type, for hexadecimal of negative values.
    int IntegerBits() const { return bits_; }

    bool AsBool() const { return std::get<bool>(value_); }
    std::int64_t AsInt() const { return std::get<std::int64_t>(value_); }
    std::uint64_t AsUInt() const { return std::get<std::uint64_t>(value_); }
    float AsFloat() const { return std::get<float>(value_); }
    double AsDouble() const { return std::get<double>(value_); }
    const std::string& AsString() const { return std::get<std::string>(value_); }

private:
    // Order matches Kind.
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string> value_;
    int bits_ = 64;
};

}  // namespace engine
