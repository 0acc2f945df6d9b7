#pragma once
// Lets authored events of assets change an image's sprite: SetImage(sprite).
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Tallmoor {

class PatchSetImage : public engine::MonoBehaviour {
    ENGINE_OBJECT(PatchSetImage, engine::MonoBehaviour)
public:
    // Authored.
    engine::Ref<engine::Image> target;

    void SetImage(engine::Sprite* sprite);

    static void Bind(engine::TypeBuilder<PatchSetImage>& b);
};

}  // namespace Tallmoor
