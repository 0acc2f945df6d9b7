// An animation clip file of any bytes, read by the ".anim" loader's parser: refused with a
// reason or loaded with a length and frame rate that are finite numbers.
#include <cmath>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto clip = engine::AnimationClip::Parse(fuzz::Text(data, size), "Assets/Fuzz/input.anim", &problem);
    if (!clip) {
        fuzz::Expect(!problem.empty(), "a refused clip gives no reason");
        return 0;
    }
    fuzz::Expect(std::isfinite(clip->length()) && clip->length() >= 0, "a loaded clip has no finite length");
    fuzz::Expect(std::isfinite(clip->frameRate()), "a loaded clip has no finite frame rate");
    return 0;
}
