#pragma once
// A 32-bit float setting in the store's float entry.
#include <cstdint>
#include <string_view>

#include "game/Scripts/Settings/SettingNode/SettingNode.h"

namespace Tallmoor {

class SettingNodeFloat : public SettingNode<float> {
public:
    SettingNodeFloat(std::string_view id, std::string_view nodeKey, float defaultValue, ReadHook getFunc = {});

    void Write() override;
};

}  // namespace Tallmoor
