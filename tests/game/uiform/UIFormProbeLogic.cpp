/*
 * Registers the probe logic under the type name "Test.UIFormProbeLogic".
 */
#include "tests/game/uiform/UIFormProbeLogic.h"

#include "engine/core/TypeBuilder.h"

namespace uiform_test {

ENGINE_REGISTER(UIFormProbeLogic, "Test.UIFormProbeLogic")

}  // namespace uiform_test
