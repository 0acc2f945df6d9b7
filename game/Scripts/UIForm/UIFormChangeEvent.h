#pragma once
// Raised on every open and refocus of a form. CurrentLogic is read when asked, not kept
// from the raise: a listener that looks later sees the current form of that moment.
#include "game/tools/Event.h"

namespace Tallmoor {

class UIFormBaseLogic;

class UIFormChangeEvent : public Event {
public:
    // UIFormBaseLogic::currentLogic(); nullptr while the stack is empty.
    UIFormBaseLogic* CurrentLogic() const;
};

}  // namespace Tallmoor
