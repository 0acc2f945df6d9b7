#pragma once
// Untyped setting values: a std::any that carries its exact type. A null text is an
// empty value.
#include <any>
#include <optional>
#include <string>

namespace Tallmoor::detail {

// What an untyped value is read as, in change events and GetValue.
template <class T>
struct UntypedOf {
    using Type = T;
    static std::any Wrap(const T& value) { return value; }
};

template <>
struct UntypedOf<std::optional<std::string>> {
    using Type = std::string;
    static std::any Wrap(const std::optional<std::string>& value) { return value ? std::any(*value) : std::any(); }
};

// The text of a value that is a text (std::string, const char*, std::string_view, a set
// std::optional<std::string>); nothing otherwise.
std::optional<std::string> TextOf(const std::any& value);

// The C# text form of a text, bool, 32- or 64-bit integer, float or double value ("True",
// "12", "0.1"); "" for an empty value; nothing for any other type.
std::optional<std::string> TextFormOf(const std::any& value);

}  // namespace Tallmoor::detail
