#pragma once
// The form table: every form of the game with its display name, group and logic class.
// Names and logic classes are unique, so a lookup finds at most one row.
#include <vector>

#include "game/Scripts/Settings/ProjectSettings/UIFormInfo.h"

namespace Tallmoor {

class UIFormConfig {
public:
    // Built on first use, in table order.
    static const std::vector<UIFormInfo>& UI_FORM_INFOS();
};

}  // namespace Tallmoor
