/*
 * Draws one quad over the whole rectangle, tinted with the graphic's colour and showing the uvRect
 * part of the texture. Changes to texture or uvRect only mark the vertices dirty; the rectangle
 * keeps its size until SetNativeSize is called.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(RawImage, "engine.RawImage")

void RawImage::SetTexture(Texture2D* texture) {
    if (texture_.Get() == texture) return;
    texture_ = Ref<Texture2D>(texture);
    SetVerticesDirty();
}

void RawImage::SetUvRect(Rect value) {
    if (uvRect_ == value) return;
    uvRect_ = value;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    const Texture2D* t = texture_.Get();
    RectTransform* rt = rectTransform();
    if (!t || !rt) return;
    // Collapsed anchors make sizeDelta the full size. A 256 by 128 texture with a uvRect 0.5 wide
    // and 1 high gives 128 by 128.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(
        {static_cast<float>(t->width()) * uvRect_.width, static_cast<float>(t->height()) * uvRect_.height});
}

void RawImage::OnPopulateMesh(UIMesh& mesh) {
    const Rect r = RectOf(transform());
    const Rect u = uvRect_;
    const Color c = color();
    // Corners go clockwise from the lower left, each paired with the matching uvRect corner.
    mesh.AddQuad({{r.xMin(), r.yMin(), 0}, c, {u.xMin(), u.yMin()}}, {{r.xMin(), r.yMax(), 0}, c, {u.xMin(), u.yMax()}},
                 {{r.xMax(), r.yMax(), 0}, c, {u.xMax(), u.yMax()}},
                 {{r.xMax(), r.yMin(), 0}, c, {u.xMax(), u.yMin()}});
}

void RawImage::Bind(TypeBuilder<RawImage>& b) {
    b.Field("texture", &RawImage::texture_).Field("uvRect", &RawImage::uvRect_);
    b.Method("set_texture", &RawImage::SetTexture).Method("SetNativeSize", &RawImage::SetNativeSize);
}

}  // namespace engine
