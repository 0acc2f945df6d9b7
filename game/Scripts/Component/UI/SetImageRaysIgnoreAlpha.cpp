/*
 * Gives the image its alpha threshold once, in Start; a minThreshold or sprite changed later is
 * not looked at again.
 */
#include "game/Scripts/Component/UI/SetImageRaysIgnoreAlpha.h"

#include "engine/core/TypeBuilder.h"

#include "engine/ui/Image.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(SetImageRaysIgnoreAlpha, "Tallmoor.SetImageRaysIgnoreAlpha")

void SetImageRaysIgnoreAlpha::Bind(engine::TypeBuilder<SetImageRaysIgnoreAlpha>& b) {
    b.Field("minThreshold", &SetImageRaysIgnoreAlpha::minThreshold);
}

void SetImageRaysIgnoreAlpha::Start() {
    auto* image = GetComponent<engine::Image>();
    if (!image) {
        Logger::Warn("[SetImageRaysIgnoreAlpha] '" + gameObject()->name() + "' has no image.");
        return;
    }
    const engine::Sprite* sprite = image->sprite();
    const engine::Texture2D* texture = sprite ? sprite->texture() : nullptr;
    // The alpha test needs the texture's pixels, so without a readable one the image keeps the
    // threshold it had.
    if (texture && texture->isReadable()) image->SetAlphaHitTestMinimumThreshold(minThreshold);
}

}  // namespace Tallmoor
