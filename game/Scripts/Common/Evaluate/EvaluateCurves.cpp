#include "game/Scripts/Common/Evaluate/EvaluateCurves.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(EvaluateCurves, "Tallmoor.EvaluateCurves")

// The curves have no field codec yet and nothing reads them, so none is authored.
void EvaluateCurves::Bind(engine::TypeBuilder<EvaluateCurves>&) {}

}  // namespace Tallmoor
