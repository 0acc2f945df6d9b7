/*
 * Loads a bool setting from the store at construction and puts its raw value back through Write.
 */
#include "game/Scripts/Settings/SettingNode/SettingNodeBool.h"

#include "framework/setting/Setting.h"

namespace Tallmoor {

using framework::Setting;
using framework::SettingType;

SettingNodeBool::SettingNodeBool(std::string_view id, std::string_view nodeKey, bool defaultValue, ReadHook getFunc)
    : SettingNode(id, nodeKey, typeid(bool), defaultValue, std::move(getFunc)) {
    switch (Setting::GetStoredType(key)) {
        // Write runs after the base has set value_, so the default goes into the store, not yet
        // saved.
        case SettingType::None: Write(); break;
        case SettingType::Bool: value_ = Setting::GetBool(key, defaultValue); break;
        default: WarnUnreadable("holds " + StoredTypeName() + ", not a bool"); break;
    }
}

void SettingNodeBool::Write() { Setting::SetBool(key, value_); }

}  // namespace Tallmoor
