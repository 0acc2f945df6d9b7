/*
 * Fits root screen-space canvases to the screen and keeps a registry of the enabled ones. OnEnable
 * registers a canvas and calls Refresh, which sets size, scale and position and records the scale
 * applied; scaleFactor() then reads that from the root. Nested canvases are not laid out here:
 * they find their root or sorting canvas by walking up the parents.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

ENGINE_REGISTER(Canvas, "engine.Canvas")

namespace {

std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> list;
    return list;
}

// The comma expression exists for its side effect: the hook is added during static initialization,
// and the registry is emptied on an engine reset.
[[maybe_unused]] const bool canvasResetRegistered = (Engine::AddResetHook([] { Registry().clear(); }), true);

// With enabledOnly it tests the component's own flag, not whether its object is active.
const Canvas* CanvasOn(const GameObject* go, bool enabledOnly) {
    for (const auto& c : go->components()) {
        if (auto* canvas = dynamic_cast<const Canvas*>(c.get()); canvas && (!enabledOnly || canvas->enabled()))
            return canvas;
    }
    return nullptr;
}

// A parent scaled to zero gives 0 here rather than infinity or NaN.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
    // After a switch to WorldSpace, Refresh returns early and the last placement stays.
    renderMode_ = mode;
    Refresh();
}

// A disabled canvas still counts as the parent: it hides its nested canvases rather than
// letting them take over the screen.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (CanvasOn(t->gameObject(), false)) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* top = this;
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        // Overwritten at each canvas found, so the highest wins: for A over B over C, C gets A.
        if (const Canvas* c = CanvasOn(t->gameObject(), false)) top = c;
    }
    return const_cast<Canvas*>(top);
}

// Skips disabled ancestors and enabled ones that neither override nor are root. With root R,
// overriding N and plain P below it, a canvas under P sorts with N.
const Canvas* Canvas::sortingCanvas() const {
    if (overrideSorting_) return this;
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (const Canvas* c = CanvasOn(t->gameObject(), true)) {
            if (c->overrideSorting_) return c;
            if (c->isRootCanvas()) return c;
        }
    }
    return this;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // Until the root's first successful Refresh there is no applied scale, so its authored factor
    // is returned.
    return root->applied_ ? root->appliedScale_ : root->scaleFactor_;
}

void Canvas::SetScaleFactor(float value) {
    scaleFactor_ = value;
    Refresh();
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::Refresh() {
    if (!IsAlive() || !isActiveAndEnabled() || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    RectTransform* rt = RequireRectTransform(*gameObject());
    if (!rt) return;
    float s = scaleFactor_;
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (scaler && scaler->drivesCanvas()) s = scaler->ComputeScaleFactor();
    // Written as !(s > 0) so that NaN is caught along with zero and negatives; a bad factor would
    // spoil the divisions below.
    if (!(s > 0) || !std::isfinite(s)) s = 1;
    appliedScale_ = s;
    applied_ = true;

    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    RectTransform::Values v = rt->Current();
    // With both anchors on one point, sizeDelta is the full size: 1920x1080 at scale 2 gives
    // 960x540 units.
    v.anchorMin = v.anchorMax = Vector2{0, 0};
    v.sizeDelta = {w / s, h / s};
    rt->Apply(v);
    const Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
    // Cancels the parent's scale so the world scale is s: with s = 2 under a parent scaled 4, the
    // local scale is 0.5.
    rt->SetLocalScale({SafeDiv(s, parentScale.x), SafeDiv(s, parentScale.y), SafeDiv(1, parentScale.z)});
    rt->SetRotation(Quaternion::identity());
    const Vector2 pivot = rt->pivot();
    // Puts the rectangle's minimum corner at the origin: a pivot of 0.5, 0.5 on 1920x1080 sits at
    // 960, 540.
    rt->SetPosition({pivot.x * w, pivot.y * h, 0});
    (void)rt->anchoredPosition();  // settles the new placement
}

void Canvas::RefreshRootCanvases() {
    for (Canvas* c : EnabledCanvases()) {
        if (c->isRootCanvas()) c->Refresh();
    }
}

std::vector<Canvas*> Canvas::EnabledCanvases() {
    auto& list = Registry();
    // Dead entries go first, so the pointers returned are not null. The result is a copy that
    // later registry changes do not affect.
    std::erase_if(list, [](const Ref<Canvas>& r) { return !r; });
    std::vector<Canvas*> out;
    out.reserve(list.size());
    for (const auto& r : list) out.push_back(r.Get());
    return out;
}

void Canvas::ForceUpdateCanvases() { LayoutRebuilder::UpdateFrame(); }

void Canvas::Awake() { RequireRectTransform(*gameObject()); }

void Canvas::OnEnable() {
    auto& list = Registry();
    // Keeps one entry per canvas, so enabling again does not list it twice.
    if (std::none_of(list.begin(), list.end(), [this](const Ref<Canvas>& r) { return r.Get() == this; })) {
        list.emplace_back(this);
    }
    Refresh();
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& r) { return !r || r.Get() == this; });
}

void Canvas::Bind(TypeBuilder<Canvas>& b) {
    b.Field("renderMode", &Canvas::renderMode_)
        .Field("overrideSorting", &Canvas::overrideSorting_)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("sortingLayerID", &Canvas::sortingLayerID_)
        .Field("scaleFactor", &Canvas::scaleFactor_);
    b.Method("set_sortingOrder", &Canvas::SetSortingOrder).Method("set_overrideSorting", &Canvas::SetOverrideSorting);
}

}  // namespace engine
