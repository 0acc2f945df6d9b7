#pragma once
// A texture on the canvas, with the part of it to show.
#include "engine/graphics/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class RawImage : public Graphic {
    ENGINE_OBJECT(RawImage, Graphic)
public:
    Texture2D* texture() const { return texture_.Get(); }
    void SetTexture(Texture2D* texture);
    // In texture coordinates: (0, 0, 1, 1) is the whole texture.
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect value);

    // The rectangle takes the shown part's pixel size, its anchors collapsed to the minimum.
    void SetNativeSize() override;

    static void Bind(TypeBuilder<RawImage>& b);

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    Ref<Texture2D> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
