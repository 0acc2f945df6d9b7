/*
 * Gives game code typed settings by passing each call on to PlayerPrefs, and keeps no state of its
 * own. The plain reads, writes and Save are straight calls. GetStringOrNull and GetStoredType
 * instead fetch the raw variant, because they must tell a missing key, a stored null and a value
 * of another type apart.
 */
#include "framework/setting/Setting.h"

#include <type_traits>
#include <utility>
#include <variant>

#include "engine/prefs/PlayerPrefs.h"

namespace framework {

using engine::PlayerPrefs;

bool Setting::Has(std::string_view key) { return PlayerPrefs::HasKey(key); }

bool Setting::GetBool(std::string_view key, bool defaultValue) { return PlayerPrefs::GetBool(key, defaultValue); }

std::int32_t Setting::GetInt(std::string_view key, std::int32_t defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}

float Setting::GetFloat(std::string_view key, float defaultValue) { return PlayerPrefs::GetFloat(key, defaultValue); }

std::string Setting::GetString(std::string_view key, std::string_view defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

std::optional<std::string> Setting::GetStringOrNull(std::string_view key, std::optional<std::string> defaultValue) {
    // One fetch settles all the cases. With the default "x", a missing key or a stored int gives
    // "x", a stored null gives nullopt, and stored text gives that text.
    auto value = PlayerPrefs::GetValue(key);
    if (!value) return defaultValue;
    // The text is moved out of the local variant, which is not used again.
    if (auto* text = std::get_if<std::string>(&*value)) return std::move(*text);
    if (std::holds_alternative<engine::NullString>(*value)) return std::nullopt;
    return defaultValue;
}

SettingType Setting::GetStoredType(std::string_view key) {
    auto value = PlayerPrefs::GetValue(key);
    if (!value) return SettingType::None;
    return std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The types are matched exactly, without conversion. The final branch takes whatever
            // is left, so a new type in the store's variant would be reported as Null until it
            // gets a branch here.
            if constexpr (std::is_same_v<T, bool>)
                return SettingType::Bool;
            else if constexpr (std::is_same_v<T, std::int32_t>)
                return SettingType::Int;
            else if constexpr (std::is_same_v<T, float>)
                return SettingType::Float;
            else if constexpr (std::is_same_v<T, std::string>)
                return SettingType::String;
            else
                return SettingType::Null;
        },
        *value);
}

void Setting::SetBool(std::string_view key, bool value) { PlayerPrefs::SetBool(key, value); }
void Setting::SetInt(std::string_view key, std::int32_t value) { PlayerPrefs::SetInt(key, value); }
void Setting::SetFloat(std::string_view key, float value) { PlayerPrefs::SetFloat(key, value); }
void Setting::SetString(std::string_view key, std::string_view value) { PlayerPrefs::SetString(key, value); }
void Setting::SetNullString(std::string_view key) { PlayerPrefs::SetNullString(key); }
void Setting::RemoveSetting(std::string_view key) { PlayerPrefs::DeleteKey(key); }

bool Setting::Save() { return PlayerPrefs::Save(); }

}  // namespace framework
