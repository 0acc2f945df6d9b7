/*
 * Passes the start-up's pre-scene call on to InternalEngineContext::Install.
 */
#include "game/GameLoadHooks.h"

#include "game/sdk/core/InternalEngineContext.h"

namespace Tallmoor {

void RunLoadHooksBeforeFirstScene() { Fernvale::InternalEngineContext::Install(); }

}  // namespace Tallmoor
