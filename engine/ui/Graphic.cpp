/*
 * Holds a colour, builds a quad mesh over the object's rectangle and reports changes as dirty
 * vertices or dirty layout. A new colour dirties the vertices alone, enabling dirties both, and
 * disabling only the layout.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(Graphic, "engine.Graphic")

void Graphic::SetColor(Color value) {
    if (color_ == value) return;
    color_ = value;
    SetVerticesDirty();
}

Canvas* Graphic::canvas() const {
    // Starts at the graphic's own object and climbs, so the nearest active and enabled canvas
    // wins; a disabled one is passed over and the search goes on above it.
    for (Transform* t = transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->isActiveAndEnabled()) return canvas;
        }
    }
    return nullptr;
}

Color Graphic::EffectiveColor() const {
    Color c = color_;
    // Groups scale only the alpha: 0.5 under an effective group alpha of 0.4 gives 0.2.
    if (gameObject()) c.a *= CanvasGroup::EffectiveAlpha(*gameObject());
    return c;
}

bool Graphic::IsRaycastLocationValid(Vector2 /*screenPoint*/, Camera* /*eventCamera*/) { return true; }

UIMesh Graphic::GenerateMesh() {
    UIMesh mesh;
    OnPopulateMesh(mesh);
    // ModifyMesh runs after the mesh is populated and isn't called when there are no vertices.
    if (!mesh.vertices.empty()) ModifyMesh(mesh.vertices);
    return mesh;
}

void Graphic::OnPopulateMesh(UIMesh& mesh) {
    const Rect r = RectOf(transform());
    // The corners carry the plain colour, without the group alpha that EffectiveColor multiplies
    // in.
    mesh.AddQuad({{r.xMin(), r.yMin(), 0}, color_, {0, 0}}, {{r.xMin(), r.yMax(), 0}, color_, {0, 1}},
                 {{r.xMax(), r.yMax(), 0}, color_, {1, 1}}, {{r.xMax(), r.yMin(), 0}, color_, {1, 0}});
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Graphic::SetAllDirty() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void Graphic::Awake() { RequireRectTransform(*gameObject()); }

void Graphic::OnEnable() { SetAllDirty(); }

void Graphic::OnDisable() { SetLayoutDirty(); }

void Graphic::Bind(TypeBuilder<Graphic>& b) {
    b.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
    b.Method("set_raycastTarget", &Graphic::SetRaycastTarget);
}

}  // namespace engine
