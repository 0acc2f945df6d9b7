#pragma once
// An image whose sprite follows the date and time (a night sky after dark, a festive
// frame at the weekend): each time it is enabled it shows the sprite its table gives for
// the local now, at that sprite's native size.
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Component/UI/OverTimeSpriteData.h"

namespace Tallmoor {

class OverTimeSprite : public engine::MonoBehaviour {
    ENGINE_OBJECT(OverTimeSprite, engine::MonoBehaviour)
public:
    // Authored; a table without a default sprite takes the image's authored one.
    OverTimeSpriteData data;

    static void Bind(engine::TypeBuilder<OverTimeSprite>& b);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::Image> image_;
};

}  // namespace Tallmoor
