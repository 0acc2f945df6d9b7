#pragma once
// A form was covered. The bus dispatches by exact class, so change listeners never hear it.
#include "engine/core/Object.h"
#include "game/Scripts/UIForm/UIFormChangeEvent.h"

namespace Tallmoor {

class UIFormCoverEvent : public UIFormChangeEvent {
public:
    // The covered form's logic; overwritten before each raise.
    engine::Ref<UIFormBaseLogic> EventLogic;
    // The serial id of EventLogic's form; 0 once it is gone.
    int SerialId() const;
};

}  // namespace Tallmoor
