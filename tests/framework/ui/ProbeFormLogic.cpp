/*
 * Registers ProbeFormLogic with the engine's type system under the name "Test.ProbeFormLogic".
 */
#include "tests/framework/ui/ProbeFormLogic.h"

#include "engine/core/TypeBuilder.h"

namespace framework::testing {

ENGINE_REGISTER(ProbeFormLogic, "Test.ProbeFormLogic")

}  // namespace framework::testing
