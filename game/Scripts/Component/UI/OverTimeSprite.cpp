/*
 * Finds the image in Awake and asks the table for a sprite on each enable; no timer runs, so a
 * sprite stays past its time until the next enable.
 */
#include "game/Scripts/Component/UI/OverTimeSprite.h"

#include "engine/core/TypeBuilder.h"

#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(OverTimeSprite, "Tallmoor.OverTimeSprite")

void OverTimeSprite::Bind(engine::TypeBuilder<OverTimeSprite>& b) { b.Field("data", &OverTimeSprite::data); }

void OverTimeSprite::Awake() {
    image_ = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    if (!image_) {
        Logger::Warn("[OverTimeSprite] '" + gameObject()->name() + "' has no image.");
        return;
    }
    // Has to happen before OnEnable swaps the sprite, or the default would be one of the rows'
    // sprites.
    if (!data.defaultSprite) data.defaultSprite = engine::Ref<engine::Sprite>(image_->sprite());
}

void OverTimeSprite::OnEnable() {
    engine::Image* image = image_.Get();
    if (!image) return;
    engine::Sprite* sprite = data.GetSprite();
    // An unchanged sprite also keeps the image's current size.
    if (sprite == image->sprite()) return;
    image->SetSprite(sprite);
    image->SetNativeSize();
}

}  // namespace Tallmoor
