/*
 * Puts a sprite on an authored image through a method registered by name, or logs a warning when
 * no target is set.
 */
#include "game/Scripts/Patch/PatchSetImage.h"

#include "engine/core/TypeBuilder.h"

#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(PatchSetImage, "Tallmoor.PatchSetImage")

void PatchSetImage::Bind(engine::TypeBuilder<PatchSetImage>& b) {
    b.Field("target", &PatchSetImage::target);
    b.Method("SetImage", &PatchSetImage::SetImage);
}

void PatchSetImage::SetImage(engine::Sprite* sprite) {
    if (!target) {
        Logger::Warn("[PatchSetImage] '" + gameObject()->name() + "' has no target image.");
        return;
    }
    // Reached only with a target; the sprite itself is passed on unchecked.
    target->SetSprite(sprite);
}

}  // namespace Tallmoor
