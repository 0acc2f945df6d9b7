#pragma once
// The answer of the real-name dialog.
#include "engine/core/TypeRegistry.h"

namespace Ombrix {

struct RealNameResult {
    bool success = false;
    bool isAdultOrSkip = false;

    static void Bind(engine::RecordBuilder<RealNameResult>& b);
};

}  // namespace Ombrix
