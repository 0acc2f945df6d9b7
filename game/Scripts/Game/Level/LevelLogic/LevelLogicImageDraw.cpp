/*
 * Lets the player rub a picture away, or with draw set rub it into view, and measures how much is
 * done. Start makes an editable texture and puts it on the image in place of the source, which is
 * kept for its pixels. Pointer down, drag and up stamp a round brush through ErasePoint, and
 * lifting the pointer calls CheckPercent. pixelPoints_ marks the pixels already touched and
 * eraseLength_ counts those that qualify; their share of the texture decides success or failure.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicImageDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/events/PointerEventData.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicImageDraw, "Tallmoor.LevelLogicImageDraw")

void LevelLogicImageDraw::Bind(engine::TypeBuilder<LevelLogicImageDraw>& b) {
    b.Field("rawImage", &LevelLogicImageDraw::rawImage)
        .Field("brushRadius", &LevelLogicImageDraw::brushRadius)
        .Field("brushOffset", &LevelLogicImageDraw::brushOffset)
        .Field("drawOffset", &LevelLogicImageDraw::drawOffset)
        .Field("draw", &LevelLogicImageDraw::draw)
        .Field("finishPercent", &LevelLogicImageDraw::finishPercent)
        .Field("successEvent", &LevelLogicImageDraw::successEvent)
        .Field("failureEvent", &LevelLogicImageDraw::failureEvent);
}

void LevelLogicImageDraw::Awake() {
    if (!rawImage) rawImage = engine::Ref<engine::RawImage>(GetComponent<engine::RawImage>());
}

void LevelLogicImageDraw::Start() {
    isFinish_ = false;
    eraseLength_ = 0;
    engine::RawImage* image = rawImage.Get();
    engine::Texture2D* origin = image ? image->texture() : nullptr;
    if (!origin) {
        SetEnabled(false);
        return;
    }
    if (!origin->isReadable()) {
        // Without its pixels the brush would reveal or count nothing sensible.
        Logger::Warn("[LevelLogicImageDraw] '" + GetName() +
                     "' shows a texture whose pixels cannot be read; it draws nothing.");
        SetEnabled(false);
        return;
    }
    // Kept because the image is about to show the edit texture and would no longer give the source
    // back.
    originTexture_ = engine::Ref<engine::Texture2D>(origin);
    textureWidth_ = origin->width();
    textureHeight_ = origin->height();
    editTexture_ =
        std::make_unique<engine::Texture2D>(textureWidth_, textureHeight_, engine::TextureFormat::RGBA32, false);
    // Erasing starts from a full copy of the source; drawing skips the copy and brings pixels over
    // stamp by stamp.
    if (!draw) editTexture_->pixels() = origin->pixels();
    editTexture_->Apply();
    image->SetTexture(editTexture_.get());
    textureLength_ = static_cast<float>(textureWidth_) * static_cast<float>(textureHeight_);
    pixelPoints_.assign(static_cast<size_t>(textureWidth_) * static_cast<size_t>(textureHeight_), 0);
}

void LevelLogicImageDraw::OnDestroy() { editTexture_.reset(); }

// A fraction of the whole area, clear pixels included: in draw mode a source that is a quarter
// clear reaches 0.75 at most, so finishPercent must not ask for more.
float LevelLogicImageDraw::Share() const { return textureLength_ > 0 ? eraseLength_ / textureLength_ : 0.0f; }

bool LevelLogicImageDraw::IsCompleted() const {
    if (isFinish_) return true;
    return textureLength_ > 0 && Share() >= finishPercent;
}

void LevelLogicImageDraw::ErasePoint(engine::Vector2 position) {
    engine::RawImage* image = rawImage.Get();
    engine::Texture2D* origin = originTexture_.Get();
    if (!image || !origin || !editTexture_) return;
    // The source may have been swapped or resized since set-up; only the sizes agreed on count.
    if (origin->width() != textureWidth_ || origin->height() != textureHeight_) return;

    // On the image's own object the pointer position serves as a world point; otherwise this
    // object's position places the brush and the argument goes unused.
    const engine::Vector3 world =
        image->gameObject() == gameObject() ? engine::Vector3(position.x, position.y, 0) : transform()->position();
    const engine::Vector3 local = image->transform()->InverseTransformPoint(world);
    const int r = brushRadius;
    // The local origin maps to the texture's middle: at width 100 with no offset, -10.7 is cut to
    // -10 and gives column 40.
    const int cx = static_cast<int>(std::trunc(local.x)) + textureWidth_ / 2 + brushOffset[0];
    const int cy = static_cast<int>(std::trunc(local.y)) + textureHeight_ / 2 + brushOffset[1];
    if (cy >= textureHeight_ + r || cx < -r || cx >= textureWidth_ + r || cy < -r) return;

    const std::vector<engine::Color32>& source = origin->pixels();
    std::vector<engine::Color32>& target = editTexture_->pixels();
    const float r2 = static_cast<float>(r) * static_cast<float>(r);
    // Clips the brush to the texture, so the loops need no bounds test: at width 100, radius 5 and
    // cx 2 run i from -2 to 5, columns 0 to 7.
    const int iFrom = std::max(-r, -cx), iTo = std::min(r, textureWidth_ - 1 - cx);
    const int kFrom = std::max(-r, -cy), kTo = std::min(r, textureHeight_ - 1 - cy);
    for (int i = iFrom; i <= iTo; ++i) {
        const float rest = r2 - static_cast<float>(i) * static_cast<float>(i);
        const int x = cx + i;
        // Marks are stored by column, texture pixels by row: in a texture 4 wide and 3 high, pixel
        // (2, 1) is mark 7 and texture index 6.
        std::uint8_t* column = pixelPoints_.data() + static_cast<size_t>(x) * static_cast<size_t>(textureHeight_);
        for (int k = kFrom; k <= kTo; ++k) {
            // With radius 5 and i at 3 the rest is 16, so k from -4 to 4 lies in the circle.
            if (static_cast<float>(k) * static_cast<float>(k) > rest) continue;
            const int y = cy + k;
            if (column[y]) continue;
            column[y] = 1;
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(textureWidth_) + static_cast<size_t>(x);
            if (draw) {
                // A clear source pixel has nothing to reveal and is not counted.
                if (source[at].a == 0) continue;
                target[at] = source[at];
            } else {
                target[at] = engine::Color32{};
            }
            eraseLength_ += 1;
        }
    }
    editTexture_->Apply();
}

void LevelLogicImageDraw::CheckPercent() {
    if (isFinish_) return;
    if (!(textureLength_ > 0) || Share() < finishPercent) {
        failureEvent.Invoke();
        return;
    }
    // Set before the event, so a listener that checks again cannot raise success twice.
    isFinish_ = true;
    if (engine::RawImage* image = rawImage.Get()) {
        if (draw)
            image->SetTexture(originTexture_.Get());
        else
            image->SetEnabled(false);
    }
    successEvent.Invoke();
}

bool LevelLogicImageDraw::TakesInput() const {
    const engine::RawImage* image = rawImage.Get();
    return !isFinish_ && image && image->enabled() && image->gameObject()->activeInHierarchy();
}

void LevelLogicImageDraw::OnPointerDown(engine::PointerEventData& eventData) {
    if (!TakesInput()) return;
    lastPos_ = eventData.position;
    ErasePoint(lastPos_);
}

void LevelLogicImageDraw::OnDrag(engine::PointerEventData& eventData) {
    if (!TakesInput()) return;
    const engine::Vector2 toPointer = eventData.position - lastPos_;
    const float d = toPointer.Magnitude();
    // With drawOffset 10 and the pointer 25 away, lastPos_ moves 10 and stays 15 behind until
    // later drags.
    if (d < drawOffset) return;
    // One stamp per drag event, exactly one spacing on from the last.
    if (d > 0) lastPos_ += toPointer * (drawOffset / d);
    ErasePoint(lastPos_);
}

void LevelLogicImageDraw::OnPointerUp(engine::PointerEventData& eventData) {
    if (!TakesInput()) return;
    // The last stamp gets the pointer's position, not lastPos_, so the stretch a drag left behind
    // can still count before the share is judged.
    ErasePoint(eventData.position);
    CheckPercent();
}

}  // namespace Tallmoor
