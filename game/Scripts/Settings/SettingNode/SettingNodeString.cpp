/*
 * Holds a text setting in which null and "" stay distinct: loading, setting and writing each
 * handle null on its own, before any conversion to text.
 */
#include "game/Scripts/Settings/SettingNode/SettingNodeString.h"

#include "framework/setting/Setting.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

using framework::Setting;
using framework::SettingType;

SettingNodeString::SettingNodeString(std::string_view id, std::string_view nodeKey,
                                     std::optional<std::string> defaultValue, ReadHook getFunc)
    : SettingNode(id, nodeKey, typeid(std::string), std::move(defaultValue), std::move(getFunc)) {
    switch (Setting::GetStoredType(key)) {
        case SettingType::None: Write(); break;
        case SettingType::String: value_ = Setting::GetString(key); break;
        // A stored null is a value of its own and replaces even a non-null default.
        case SettingType::Null: value_ = std::nullopt; break;
        default: WarnUnreadable("holds " + StoredTypeName() + ", not a string"); break;
    }
}

void SettingNodeString::SetValue(const std::any& value) {
    if (!value.has_value()) {
        Value(std::nullopt);
        return;
    }
    // Must come before TextFormOf, which gives "" for an unset optional; taken here, an unset one
    // sets null.
    if (const auto* text = std::any_cast<std::optional<std::string>>(&value)) {
        Value(*text);
        return;
    }
    if (auto text = detail::TextFormOf(value)) {
        Value(std::move(*text));
    } else {
        Logger::Warn("[SettingNode] '" + key + "' takes no value of type " + value.type().name() + "; ignored.");
    }
}

void SettingNodeString::Write() {
    if (value_)
        Setting::SetString(key, *value_);
    else
        Setting::SetNullString(key);
}

}  // namespace Tallmoor
