#pragma once
// Lets touches on the nearly clear pixels of the image on its object fall through to
// what lies behind. Works only with a sprite whose texture the program can read; with
// any other the whole rectangle keeps taking touches.
#include "engine/scene/Component.h"

namespace Tallmoor {

class SetImageRaysIgnoreAlpha : public engine::MonoBehaviour {
    ENGINE_OBJECT(SetImageRaysIgnoreAlpha, engine::MonoBehaviour)
public:
    // Authored: alpha below which a pixel does not take touches.
    float minThreshold = 0.1f;

    static void Bind(engine::TypeBuilder<SetImageRaysIgnoreAlpha>& b);

protected:
    void Start() override;
};

}  // namespace Tallmoor
