#pragma once
// A text setting that may be null, in the store's text entry (a null text as the store's
// null string). Its ValueType is std::string; untyped, a null text is an empty value.
#include <optional>
#include <string>
#include <string_view>

#include "game/Scripts/Settings/SettingNode/SettingNode.h"

namespace Tallmoor {

class SettingNodeString : public SettingNode<std::optional<std::string>> {
public:
    SettingNodeString(std::string_view id, std::string_view nodeKey, std::optional<std::string> defaultValue,
                      ReadHook getFunc = {});

    // Sets the text form of the value: a text as it is, a bool, integer, float or double
    // as its C# text ("True", "12", "0.5"); an empty value sets null. Another type is
    // ignored with a warning.
    void SetValue(const std::any& value) override;
    void Write() override;
};

}  // namespace Tallmoor
