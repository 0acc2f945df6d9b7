#pragma once
// A rectangle of a texture to draw, with its pivot, its pixels per unit and the borders
// that a sliced image keeps unstretched.
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Vector4.h"

namespace engine {

class Sprite : public Asset {
    ENGINE_OBJECT(Sprite, Asset)
public:
    Sprite() = default;
    // `rect` in texture pixels (clamped to the texture with a warning), `pivot` normalised
    // in the rectangle, `border` in pixels (left, bottom, right, top). The caller owns the
    // sprite; the texture must outlive it or the sprite reads as textureless.
    static std::unique_ptr<Sprite> Create(Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100, Vector4 border = {});

    Texture2D* texture() const { return texture_.Get(); }
    Rect rect() const { return rect_; }
    // Normalised: (0.5, 0.5) is the middle.
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vector4 border() const { return border_; }
    // The rectangle in texture coordinates (0..1); the whole square without a texture.
    Rect uvRect() const;

    // The authored name, else the asset's file name.
    std::string GetName() const override;
    void SetName(std::string name) { name_ = std::move(name); }

    static void Bind(TypeBuilder<Sprite>& b);

private:
    Ref<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100;
    Vector4 border_;
    std::string name_;
};

}  // namespace engine
