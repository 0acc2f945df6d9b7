/*
 * Backs a 32-bit int setting with the store: the constructor picks the stored value or the
 * default, and Write hands value_ back.
 */
#include "game/Scripts/Settings/SettingNode/SettingNodeInt.h"

#include "framework/setting/Setting.h"

namespace Tallmoor {

using framework::Setting;
using framework::SettingType;

SettingNodeInt::SettingNodeInt(std::string_view id, std::string_view nodeKey, std::int32_t defaultValue,
                               ReadHook getFunc)
    : SettingNode(id, nodeKey, typeid(std::int32_t), defaultValue, std::move(getFunc)) {
    switch (Setting::GetStoredType(key)) {
        case SettingType::None: Write(); break;
        case SettingType::Int: value_ = Setting::GetInt(key, defaultValue); break;
        default: WarnUnreadable("holds " + StoredTypeName() + ", not an int"); break;
    }
}

// Takes value_ itself, since storing a hooked value would put it through the hook a second time
// after a reload.
void SettingNodeInt::Write() { Setting::SetInt(key, value_); }

}  // namespace Tallmoor
