#include "framework/ui/DefaultUIGroupHelper.h"

namespace framework {

ENGINE_REGISTER(DefaultUIGroupHelper, "framework.DefaultUIGroupHelper")

}  // namespace framework
