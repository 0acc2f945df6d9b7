#pragma once
// Base of everything drawn on a canvas: a colour, whether it takes pointer hits, its
// mesh (built on demand) and a hit filter that subclasses may narrow.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIMesh.h"

namespace engine {

class Camera;
class Canvas;

class Graphic : public UIBehaviour {
    ENGINE_OBJECT(Graphic, UIBehaviour)
public:
    Color color() const { return color_; }
    void SetColor(Color value);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    // The nearest enabled canvas on this object or above it.
    Canvas* canvas() const;
    // The colour with the canvas groups' alpha applied: what is drawn.
    Color EffectiveColor() const;

    // Sizes the rectangle to the content's own pixel size; nothing for a plain graphic.
    virtual void SetNativeSize() {}
    // Whether a hit at this screen point counts; the rectangle test has passed already.
    // The camera is always none for the overlay canvas.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera);

    // The mesh as drawn: the graphic's own geometry, then ModifyMesh.
    UIMesh GenerateMesh();
    // Bumped whenever the mesh may have changed; the renderer may cache by it.
    std::uint64_t verticesVersion() const { return verticesVersion_; }
    void SetVerticesDirty() { ++verticesVersion_; }
    void SetLayoutDirty();
    void SetAllDirty();

    static void Bind(TypeBuilder<Graphic>& b);

protected:
    Graphic() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Default: one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(UIMesh& mesh);
    // Last word on the vertices (a skew, say); index order is the populate order.
    virtual void ModifyMesh(std::vector<UIVertex>& /*vertices*/) {}

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    std::uint64_t verticesVersion_ = 0;
};

}  // namespace engine
