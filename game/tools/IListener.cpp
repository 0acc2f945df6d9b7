#include "game/tools/IListener.h"

#include "game/tools/EventManager.h"

namespace Tallmoor {

// A listener that forgot to remove itself must not leave the bus pointing at freed memory.
IListener::~IListener() {
    life_->alive = false;
    if (added_) EventManager::Forget(this);
}

}  // namespace Tallmoor
