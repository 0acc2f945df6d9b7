#include "tests/framework/ui/ProbeFormLogic.h"

namespace framework::testing {

ENGINE_REGISTER(ProbeFormLogic, "Test.ProbeFormLogic")

}  // namespace framework::testing
