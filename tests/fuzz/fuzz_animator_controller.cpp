// An animator controller file of any bytes, read by the ".controller" loader's parser:
// refused with a reason or loaded with states that name their inline clips' problems.
#include <string>

#include "engine/animation/AnimatorController.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto controller =
        engine::AnimatorController::Parse(fuzz::Text(data, size), "Assets/Fuzz/input.controller", &problem);
    if (!controller) {
        fuzz::Expect(!problem.empty(), "a refused controller gives no reason");
        return 0;
    }
    fuzz::Expect(!controller->states().empty(), "a loaded controller has no state");
    return 0;
}
