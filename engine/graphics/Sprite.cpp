/*
 * Builds sprites over a rectangle of a texture and turns that rectangle into texture coordinates.
 * Create checks its input once and stores the result, while uvRect reads the texture's size anew
 * on each call, so its answer follows the texture as it is then.
 */
#include "engine/graphics/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(Sprite, "engine.Sprite")

std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       Vector4 border) {
    auto sprite = std::make_unique<Sprite>();
    sprite->texture_ = Ref<Texture2D>(texture);
    if (texture) {
        const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        // The four edges are clamped rather than the origin and size, so an overhang shrinks the
        // rectangle: x -10 and width 50 on a 32 pixel wide texture become x 0 and width 32.
        const Rect clamped = Rect::MinMaxRect(std::clamp(rect.xMin(), 0.0f, w), std::clamp(rect.yMin(), 0.0f, h),
                                              std::clamp(rect.xMax(), 0.0f, w), std::clamp(rect.yMax(), 0.0f, h));
        if (!(clamped == rect)) Log::Warning("Sprite.Create: rectangle outside the texture, clamped");
        rect = clamped;
    }
    // Written as a negated comparison so that NaN fails it too; infinity needs the second test.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
        Log::Warning("Sprite.Create: pixels per unit must be positive; using 100");
        pixelsPerUnit = 100;
    }
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->border_ = border;
    return sprite;
}

Rect Sprite::uvRect() const {
    const Texture2D* t = texture_.Get();
    // Covers a missing texture and also an empty one, whose zero size would be divided by below.
    if (!t || t->width() == 0 || t->height() == 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

std::string Sprite::GetName() const { return name_.empty() ? Asset::GetName() : name_; }

void Sprite::Bind(TypeBuilder<Sprite>& b) {
    b.Field("name", &Sprite::name_)
        .Field("texture", &Sprite::texture_)
        .Field("rect", &Sprite::rect_)
        .Field("pivot", &Sprite::pivot_)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit_)
        .Field("border", &Sprite::border_);
}

}  // namespace engine
