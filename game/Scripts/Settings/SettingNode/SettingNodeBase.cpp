#include "game/Scripts/Settings/SettingNode/SettingNodeBase.h"

#include <algorithm>

#include "framework/setting/Setting.h"
#include "game/Scripts/Settings/SettingNode/SettingValue.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

SettingNodeBase::SettingNodeBase(std::string_view id, std::string_view nodeKey, const std::type_info& valueType)
    : key(std::string(id) + "." + std::string(nodeKey)), originalKey(nodeKey), valueType_(&valueType) {
    registry_.push_back(this);
}

// The holders keep their nodes for the run; only a fresh world (tests) or a node of a
// test's own ends, and a node that is gone must not stay findable.
SettingNodeBase::~SettingNodeBase() { std::erase(registry_, this); }

std::string SettingNodeBase::ToString() const { return detail::TextFormOf(GetValue()).value_or(std::string()); }

void SettingNodeBase::Save() {
    Write();
    framework::Setting::Save();
}

void SettingNodeBase::SaveAll() {
    for (SettingNodeBase* node : registry_) node->Write();
    framework::Setting::Save();
}

std::string SettingNodeBase::StoredTypeName() const {
    switch (framework::Setting::GetStoredType(key)) {
        case framework::SettingType::None: return "nothing";
        case framework::SettingType::Bool: return "a bool";
        case framework::SettingType::Int: return "an int";
        case framework::SettingType::Float: return "a float";
        case framework::SettingType::String: return "a string";
        case framework::SettingType::Null: return "a null string";
    }
    return "an unknown value";
}

void SettingNodeBase::WarnUnreadable(std::string_view problem) const {
    Logger::Warn("[SettingNode] '" + key + "' " + std::string(problem) + "; using the default until it is set.");
}

}  // namespace Tallmoor
