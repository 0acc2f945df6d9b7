#pragma once
// The setting store: typed values by key over the engine's preference store. Keys pass
// through unchanged ("player_prefs.light", "ABTestSave"). Written values become durable
// with Save.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

// What a key holds, so that a caller can tell a value stored with another type.
enum class SettingType { None, Bool, Int, Float, String, Null };

class Setting {
public:
    static bool Has(std::string_view key);

    // Typed reads give `defaultValue` when the key is missing or holds another type.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // A null text gives `defaultValue` too.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // A null text reads as nothing; a missing key or another type gives `defaultValue`.
    static std::optional<std::string> GetStringOrNull(std::string_view key,
                                                      std::optional<std::string> defaultValue = std::nullopt);
    static SettingType GetStoredType(std::string_view key);

    static void SetBool(std::string_view key, bool value);
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetNullString(std::string_view key);
    static void RemoveSetting(std::string_view key);

    // False, with a warning from the store, when nothing could be written; the changes
    // are kept for the next Save.
    static bool Save();
};

}  // namespace framework
