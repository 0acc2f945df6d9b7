#pragma once
// A signed 64-bit setting, kept in the store's text entry as decimal text (the store has
// no 64-bit entry).
#include <cstdint>
#include <string_view>

#include "game/Scripts/Settings/SettingNode/SettingNode.h"

namespace Tallmoor {

class SettingNodeLong : public SettingNode<std::int64_t> {
public:
    // A stored empty text reads as the default and is left as it is.
    SettingNodeLong(std::string_view id, std::string_view nodeKey, std::int64_t defaultValue, ReadHook getFunc = {});

    // A 64-bit signed integer (long or long long) sets it; anything else is ignored.
    void SetValue(const std::any& value) override;
    void Write() override;
};

}  // namespace Tallmoor
