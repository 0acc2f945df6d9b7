#pragma once
// Readings taken straight from the phone's Android services.
namespace Tallmoor {

class NativeCaller {
public:
    // The music stream's volume as a ratio of its maximum. A phone that reports no maximum
    // reads as 0 (never NaN). A failing platform call (no activity, no audio service)
    // reaches the caller.
    static float GetVolume();
};

}  // namespace Tallmoor
