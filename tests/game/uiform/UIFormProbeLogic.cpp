#include "tests/game/uiform/UIFormProbeLogic.h"

namespace uiform_test {

ENGINE_REGISTER(UIFormProbeLogic, "Test.UIFormProbeLogic")

}  // namespace uiform_test
