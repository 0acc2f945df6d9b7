/*
 * Reads a float setting from its store entry when built and writes the raw, unhooked value back
 * for the base's Save and SaveAll.
 */
#include "game/Scripts/Settings/SettingNode/SettingNodeFloat.h"

#include "framework/setting/Setting.h"

namespace Tallmoor {

using framework::Setting;
using framework::SettingType;

SettingNodeFloat::SettingNodeFloat(std::string_view id, std::string_view nodeKey, float defaultValue, ReadHook getFunc)
    : SettingNode(id, nodeKey, typeid(float), defaultValue, std::move(getFunc)) {
    switch (Setting::GetStoredType(key)) {
        case SettingType::None: Write(); break;
        case SettingType::Float: value_ = Setting::GetFloat(key, defaultValue); break;
        // No conversion: a stored int 2 warns and leaves the default in value_.
        default: WarnUnreadable("holds " + StoredTypeName() + ", not a float"); break;
    }
}

void SettingNodeFloat::Write() { Setting::SetFloat(key, value_); }

}  // namespace Tallmoor
