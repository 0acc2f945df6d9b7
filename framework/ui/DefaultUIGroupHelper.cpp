/*
 * Registers the default group helper type with the engine by name.
 */
#include "framework/ui/DefaultUIGroupHelper.h"

#include "engine/core/TypeBuilder.h"

namespace framework {

ENGINE_REGISTER(DefaultUIGroupHelper, "framework.DefaultUIGroupHelper")

}  // namespace framework
