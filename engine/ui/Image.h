#pragma once
// A sprite on the canvas: drawn whole, sliced (borders kept, middle stretched) or filled
// to a share along an axis or around a centre. Tiled images are drawn as simple ones.
#include "engine/graphics/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
    ENGINE_OBJECT(Image, Graphic)
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Fill origins per method: Horizontal Left 0, Right 1; Vertical Bottom 0, Top 1;
    // Radial90 BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 Bottom 0,
    // Left 1, Top 2, Right 3; Radial360 Bottom 0, Right 1, Top 2, Left 3.

    Sprite* sprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* sprite);
    Type type() const { return type_; }
    void SetType(Type value);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool value);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod value);
    // Always in [0, 1], whatever was authored.
    float fillAmount() const;
    void SetFillAmount(float value);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int value);
    // Hits on sprite pixels with less alpha fall through; 0 takes the whole rectangle.
    // Needs a readable texture; with one that is not, the whole rectangle takes hits.
    float alphaHitTestMinimumThreshold() const { return alphaHitTestMinimumThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float value) { alphaHitTestMinimumThreshold_ = value; }

    // Sprite pixels per canvas unit (a 100 pixels-per-unit sprite maps one to one).
    float pixelsPerUnit() const;
    // The rectangle takes the sprite's size in canvas units, its anchors collapsed to
    // the minimum anchor.
    void SetNativeSize() override;
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

    static void Bind(TypeBuilder<Image>& b);

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    Rect DrawingRect() const;
    void SimpleMesh(UIMesh& mesh, Rect r, Rect uv) const;
    void SlicedMesh(UIMesh& mesh, Rect r, Rect uv) const;
    void FilledMesh(UIMesh& mesh, Rect r, Rect uv) const;

    Ref<Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    float alphaHitTestMinimumThreshold_ = 0;
};

}  // namespace engine
