#pragma once
// A bool setting in the store's bool entry.
#include <cstdint>
#include <string_view>

#include "game/Scripts/Settings/SettingNode/SettingNode.h"

namespace Tallmoor {

class SettingNodeBool : public SettingNode<bool> {
public:
    SettingNodeBool(std::string_view id, std::string_view nodeKey, bool defaultValue, ReadHook getFunc = {});

    void Write() override;
};

}  // namespace Tallmoor
