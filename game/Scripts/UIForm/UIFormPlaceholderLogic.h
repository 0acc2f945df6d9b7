#pragma once
// Stands in on the templates of forms whose own logic is not built yet: the form opens
// as a root with the base's steps only (stack, events, analytics under its row's display
// name) and says so in the log, once per form name.
#include <string>

#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class UIFormPlaceholderLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormPlaceholderLogic, UIFormBaseLogic)
public:
    // The table name, from the form's asset file name.
    std::string UIFormName() const;

protected:
    void OnInit(const std::any& userData) override;
    // The row of the form it stands in for, found by name.
    const UIFormInfo& FormInfo() const override;
};

}  // namespace Tallmoor
