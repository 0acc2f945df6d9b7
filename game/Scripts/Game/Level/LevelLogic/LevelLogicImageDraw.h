#pragma once
// Rubs a picture away (erase) or into view (reveal) with a round brush, on a working copy
// of the raw image's texture, until a share of all its pixels has been changed. Each pixel
// is changed and counted once; a release judges the share.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/events/InspectorEvent.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/events/EventInterfaces.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicImageDraw : public LevelLogicBase,
                            public engine::IPointerDownHandler,
                            public engine::IDragHandler,
                            public engine::IPointerUpHandler {
    ENGINE_OBJECT(LevelLogicImageDraw, LevelLogicBase)
public:
    // The picture to edit; the own object's raw image when left empty.
    engine::Ref<engine::RawImage> rawImage;
    // Texture pixels.
    std::int32_t brushRadius = 50;
    std::array<std::int32_t, 2> brushOffset{0, 0};
    // Screen pixels between two stamps of a drag.
    float drawOffset = 10;
    // True: the picture starts empty and the brush reveals it; false: the brush erases it.
    bool draw = true;
    // Share of all pixels, 0 to 1.
    float finishPercent = 0.8f;
    engine::InspectorEvent<> successEvent;
    engine::InspectorEvent<> failureEvent;

    // False before set-up and without a texture, unless success was already reached.
    bool IsCompleted() const;
    // One brush stamp at a screen position.
    void ErasePoint(engine::Vector2 position);
    // The test of a release.
    void CheckPercent();

    bool isFinish() const { return isFinish_; }
    float eraseLength() const { return eraseLength_; }
    float textureLength() const { return textureLength_; }
    engine::Texture2D* editTexture() const { return editTexture_.get(); }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    static void Bind(engine::TypeBuilder<LevelLogicImageDraw>& b);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool TakesInput() const;
    float Share() const;

    bool isFinish_ = false;
    engine::Ref<engine::Texture2D> originTexture_;
    std::unique_ptr<engine::Texture2D> editTexture_;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    float textureLength_ = 0;
    float eraseLength_ = 0;
    // Column-major like the brush walks it: visited[x * height + y].
    std::vector<std::uint8_t> pixelPoints_;
    engine::Vector2 lastPos_;
};

}  // namespace Tallmoor
