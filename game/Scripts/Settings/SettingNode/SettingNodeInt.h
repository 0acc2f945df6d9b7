#pragma once
// A 32-bit int setting in the store's int entry.
#include <cstdint>
#include <string_view>

#include "game/Scripts/Settings/SettingNode/SettingNode.h"

namespace Tallmoor {

class SettingNodeInt : public SettingNode<std::int32_t> {
public:
    SettingNodeInt(std::string_view id, std::string_view nodeKey, std::int32_t defaultValue, ReadHook getFunc = {});

    void Write() override;
};

}  // namespace Tallmoor
