/*
 * Registers both flags of the result with the record builder under their own member names.
 */
#include "game/sdk/facade/RealNameResult.h"

#include "engine/core/TypeBuilder.h"

namespace Ombrix {

void RealNameResult::Bind(engine::RecordBuilder<RealNameResult>& b) {
    b.Field("success", &RealNameResult::success).Field("isAdultOrSkip", &RealNameResult::isAdultOrSkip);
}

}  // namespace Ombrix
