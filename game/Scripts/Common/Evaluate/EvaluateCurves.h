#pragma once
// The rating window's animation curves, kept with the window as authored data for its
// look; the window's steps run on fixed tweens and read none of them.
#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Component.h"

namespace Tallmoor {

class EvaluateCurves : public engine::MonoBehaviour {
    ENGINE_OBJECT(EvaluateCurves, engine::MonoBehaviour)
public:
    engine::AnimationCurve WindowEnterCurve;
    engine::AnimationCurve WindowExitCurve;
    engine::AnimationCurve ElasticityCurve;
    engine::AnimationCurve AttenuationCurve;
    engine::AnimationCurve AcquireItemShowCurves;
    engine::AnimationCurve TurnTableCurve;

    static void Bind(engine::TypeBuilder<EvaluateCurves>& b);
};

}  // namespace Tallmoor
