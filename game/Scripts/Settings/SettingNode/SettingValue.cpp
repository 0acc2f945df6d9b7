/*
 * Turns untyped values into text by trying exact types one after another, as std::any_cast
 * converts nothing. TextOf takes only texts; TextFormOf asks it first and then formats bools and
 * numbers.
 */
#include "game/Scripts/Settings/SettingNode/SettingValue.h"

#include <cstdint>
#include <string_view>

#include "engine/util/Format.h"

namespace Tallmoor::detail {

std::optional<std::string> TextOf(const std::any& value) {
    if (const auto* s = std::any_cast<std::string>(&value)) return *s;
    // The pointer is tested first because building a std::string from a null one is undefined.
    if (const auto* p = std::any_cast<const char*>(&value)) return *p ? std::optional<std::string>(*p) : std::nullopt;
    if (const auto* p = std::any_cast<char*>(&value)) return *p ? std::optional<std::string>(*p) : std::nullopt;
    if (const auto* v = std::any_cast<std::string_view>(&value)) return std::string(*v);
    if (const auto* o = std::any_cast<std::optional<std::string>>(&value)) return *o;
    return std::nullopt;
}

std::optional<std::string> TextFormOf(const std::any& value) {
    if (!value.has_value()) return std::string();
    if (auto text = TextOf(value)) return text;
    // TextOf has already returned the text of a set optional, so a match here is an unset one. A
    // null char pointer matches nothing below and ends as std::nullopt.
    if (std::any_cast<std::optional<std::string>>(&value)) return std::string();  // a null text
    const auto show = [](const engine::FormatArg& arg) { return engine::ToDisplayString(arg); };
    if (const auto* v = std::any_cast<bool>(&value)) return show(*v);
    if (const auto* v = std::any_cast<std::int32_t>(&value)) return show(*v);
    if (const auto* v = std::any_cast<long>(&value)) return show(*v);
    if (const auto* v = std::any_cast<long long>(&value)) return show(*v);
    if (const auto* v = std::any_cast<float>(&value)) return show(*v);
    if (const auto* v = std::any_cast<double>(&value)) return show(*v);
    return std::nullopt;
}

}  // namespace Tallmoor::detail
