/*
 * Carries a 64-bit setting through the store as decimal text. The constructor parses stored text
 * with ParseDecimal and keeps the default when there is none or it does not parse, while Write
 * turns the number back into text that the same parser accepts.
 */
#include "game/Scripts/Settings/SettingNode/SettingNodeLong.h"

#include <charconv>
#include <optional>
#include <string>

#include "framework/setting/Setting.h"

namespace Tallmoor {

using framework::Setting;
using framework::SettingType;

namespace {

// Decimal text as the phone's long parser takes it: surrounding blanks and a leading sign.
std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars takes a minus but no plus, so "+12" is cut to "12". "+-5" keeps its plus and
    // is refused instead of reading as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses "12x", of which from_chars would read 12; 9223372036854775808 fails
    // with a range error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

SettingNodeLong::SettingNodeLong(std::string_view id, std::string_view nodeKey, std::int64_t defaultValue,
                                 ReadHook getFunc)
    : SettingNode(id, nodeKey, typeid(std::int64_t), defaultValue, std::move(getFunc)) {
    switch (Setting::GetStoredType(key)) {
        case SettingType::None: Write(); break;
        case SettingType::Null: break;  // no text: the default, as for an empty one
        case SettingType::String: {
            const std::string text = Setting::GetString(key);
            if (text.empty()) break;
            if (auto parsed = ParseDecimal(text)) {
                value_ = *parsed;
            } else {
                WarnUnreadable("holds \"" + text + "\", not a decimal 64-bit number");
            }
            break;
        }
        default: WarnUnreadable("holds " + StoredTypeName() + ", not the decimal text of a long"); break;
    }
}

// std::any tells long from long long even at equal width, so the base's single cast to
// std::int64_t would miss one of them.
void SettingNodeLong::SetValue(const std::any& value) {
    // Both spellings of a 64-bit integer are the one exact type here.
    if (const auto* v = std::any_cast<long>(&value))
        Value(static_cast<std::int64_t>(*v));
    else if (const auto* w = std::any_cast<long long>(&value))
        Value(static_cast<std::int64_t>(*w));
}

void SettingNodeLong::Write() { Setting::SetString(key, std::to_string(value_)); }

}  // namespace Tallmoor
