// An audio clip file of any bytes, read by the ".clip" loader's parser: refused with a
// reason or loaded with a finite length and a sample count that is no overflow.
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto clip = engine::AudioClip::Parse(fuzz::Text(data, size), "Assets/Fuzz/input.clip", &problem);
    if (!clip) {
        fuzz::Expect(!problem.empty(), "a refused clip gives no reason");
        return 0;
    }
    fuzz::Expect(std::isfinite(clip->length()) && clip->length() >= 0, "a loaded clip has no finite length");
    (void)clip->samples();
    return 0;
}
