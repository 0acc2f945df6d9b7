/*
 * Draws a sprite, or a plain coloured rectangle without one, as a single quad, a nine-part frame
 * or a partial fill, and tests hits against the sprite's alpha. Setters ignore unchanged values
 * and otherwise mark the mesh, or mesh and layout, as dirty; OnPopulateMesh later builds the
 * geometry from the fields. DrawingRect gives both the mesh and the hit test the same area, so the
 * pixel tested matches the pixel drawn. Sprite pixels become canvas units through pixelsPerUnit,
 * which the preferred size and the borders share.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/util/Mathf.h"

namespace engine {

ENGINE_REGISTER(Image, "engine.Image")

namespace {

constexpr float REFERENCE_PIXELS_PER_UNIT = 100;

// NaN becomes 0. It equals nothing, itself included, so once stored it would defeat the unchanged
// test in SetFillAmount.
float Clamped01(float v) { return std::isnan(v) ? 0.0f : Mathf::Clamp01(v); }

UIVertex At(Rect r, Rect uv, Color c, float s, float t) {
    // The same fractions s and t pick the position and the texture coordinate, so a partial quad
    // crops the picture instead of squeezing it.
    return {{r.x + r.width * s, r.y + r.height * t, 0}, c, {uv.x + uv.width * s, uv.y + uv.height * t}};
}

// The point where a ray from `c` (inside or on the unit square) leaves the square.
Vector2 Exit(Vector2 c, float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const float dx = std::cos(a), dy = std::sin(a);
    float t = Mathf::Infinity;
    // Takes the nearest wall the ray is heading for. The 1e-6 limit matters for rays along an
    // edge: from (0, 0) at 90 degrees the cosine comes out as a tiny negative number, and without
    // the limit the left wall would stop the ray at distance 0 instead of at (0, 1).
    if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    if (!std::isfinite(t)) t = 0;
    return {std::clamp(c.x + dx * t, 0.0f, 1.0f), std::clamp(c.y + dy * t, 0.0f, 1.0f)};
}

}  // namespace

void Image::SetSprite(Sprite* sprite) {
    if (sprite_.Get() == sprite) return;
    sprite_ = Ref<Sprite>(sprite);
    // The preferred size comes from the sprite, so layout is marked too; setters that only alter
    // the look mark just the vertices.
    SetAllDirty();
}

void Image::SetType(Type value) {
    if (type_ == value) return;
    type_ = value;
    SetAllDirty();
}

void Image::SetPreserveAspect(bool value) {
    if (preserveAspect_ == value) return;
    preserveAspect_ = value;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool value) {
    if (fillCenter_ == value) return;
    fillCenter_ = value;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod value) {
    if (fillMethod_ == value) return;
    fillMethod_ = value;
    // An origin number means something else for each method, an end, a corner or an edge, so the
    // old one isn't carried over. Set the method first and the origin after it.
    fillOrigin_ = 0;
    SetVerticesDirty();
}

// Clamped on reading as well, since the field is also bound directly and can be filled without the
// setter.
float Image::fillAmount() const { return Clamped01(fillAmount_); }

void Image::SetFillAmount(float value) {
    value = Clamped01(value);
    if (fillAmount_ == value) return;
    fillAmount_ = value;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool value) {
    if (fillClockwise_ == value) return;
    fillClockwise_ = value;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int value) {
    if (fillOrigin_ == value) return;
    fillOrigin_ = value;
    SetVerticesDirty();
}

float Image::pixelsPerUnit() const {
    const Sprite* s = sprite_.Get();
    // Sprite pixels per canvas unit: a sprite of 200 pixels per unit gives 2, so 400 of its pixels
    // cover 200 canvas units.
    return s ? s->pixelsPerUnit() / REFERENCE_PIXELS_PER_UNIT : 1.0f;
}

float Image::preferredWidth() const {
    const Sprite* s = sprite_.Get();
    return s ? s->rect().width / pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
    const Sprite* s = sprite_.Get();
    return s ? s->rect().height / pixelsPerUnit() : 0.0f;
}

void Image::SetNativeSize() {
    const Sprite* s = sprite_.Get();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    // Brings both anchors to one point first, so that the size delta is the size itself and not an
    // addition to a stretched parent span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({preferredWidth(), preferredHeight()});
    SetAllDirty();
}

Rect Image::DrawingRect() const {
    Rect r = RectOf(transform());
    const Sprite* s = sprite_.Get();
    // The height checks guard the two ratios below against dividing by zero. Sliced and tiled
    // images ignore the aspect setting.
    if (!preserveAspect_ || !s || s->rect().height <= 0 || r.height <= 0 ||
        (type_ != Type::Simple && type_ != Type::Filled)) {
        return r;
    }
    const float spriteRatio = s->rect().width / s->rect().height;
    const float rectRatio = r.width / r.height;
    const RectTransform* rt = rectTransform();
    const Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
    // Keeps the full length on the side that limits the sprite and shares the rest by the pivot. A
    // square sprite in a 200 by 100 rectangle gets w = 100 and, with pivot 0.5, moves right by 50.
    if (spriteRatio > rectRatio) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::OnPopulateMesh(UIMesh& mesh) {
    const Sprite* s = sprite_.Get();
    const Rect uv = s ? s->uvRect() : Rect{0, 0, 1, 1};
    const Rect r = DrawingRect();
    switch (type_) {
        case Type::Sliced: SlicedMesh(mesh, r, uv); break;
        case Type::Filled: FilledMesh(mesh, r, uv); break;
        case Type::Simple:
        // Tiled is drawn as one stretched quad, like Simple.
        case Type::Tiled:
        default: SimpleMesh(mesh, r, uv); break;
    }
}

void Image::SimpleMesh(UIMesh& mesh, Rect r, Rect uv) const {
    const Color c = color();
    mesh.AddQuad(At(r, uv, c, 0, 0), At(r, uv, c, 0, 1), At(r, uv, c, 1, 1), At(r, uv, c, 1, 0));
}

void Image::SlicedMesh(UIMesh& mesh, Rect r, Rect uv) const {
    const Sprite* s = sprite_.Get();
    const Vector4 border = s ? s->border() : Vector4{};
    // Without borders the nine parts would collapse into the centre one, so one quad does, and
    // fillCenter has no effect.
    if (!s || border == Vector4{}) return SimpleMesh(mesh, r, uv);
    const float ppu = pixelsPerUnit();
    // Borders in canvas units, shrunk together when the rectangle is smaller than both.
    float left = border.x / ppu, bottom = border.y / ppu, right = border.z / ppu, top = border.w / ppu;
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const Texture2D* tex = s->texture();
    // Texture coordinates are fractions of the whole texture, of which the sprite may be just a
    // part, so borders are divided by the texture's size: 16 pixels of 256 are 0.0625. The
    // sprite's own size stands in when there is no usable texture.
    const float tw = tex && tex->width() > 0 ? static_cast<float>(tex->width()) : s->rect().width;
    const float th = tex && tex->height() > 0 ? static_cast<float>(tex->height()) : s->rect().height;
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // Uses the full borders even when those on screen were shrunk, so a small frame shows its
    // whole corners scaled down.
    const float us[4] = {uv.xMin(), uv.xMin() + (tw > 0 ? border.x / tw : 0), uv.xMax() - (tw > 0 ? border.z / tw : 0),
                         uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + (th > 0 ? border.y / th : 0), uv.yMax() - (th > 0 ? border.w / th : 0),
                         uv.yMax()};
    const Color c = color();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // i counts columns and j rows from the lower left; leaving out the middle cell yields
            // a frame of 8 quads.
            if (i == 1 && j == 1 && !fillCenter_) continue;
            auto v = [&](int a, int b) { return UIVertex{{xs[a], ys[b], 0}, c, {us[a], vs[b]}}; };
            mesh.AddQuad(v(i, j), v(i, j + 1), v(i + 1, j + 1), v(i + 1, j));
        }
    }
}

void Image::FilledMesh(UIMesh& mesh, Rect r, Rect uv) const {
    const float fill = fillAmount();
    if (fill <= 0) return;
    const Color c = color();
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        // Origin 1 fills from the right or the top, other values from the left or the bottom. A
        // horizontal fill of 0.25 spans s from 0 to 0.25, or from 0.75 to 1 with origin 1.
        const bool fromEnd = fillOrigin_ == 1;
        float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
        if (fillMethod_ == FillMethod::Horizontal)
            (fromEnd ? s0 : s1) = fromEnd ? 1 - fill : fill;
        else
            (fromEnd ? t0 : t1) = fromEnd ? 1 - fill : fill;
        mesh.AddQuad(At(r, uv, c, s0, t0), At(r, uv, c, s0, t1), At(r, uv, c, s1, t1), At(r, uv, c, s1, t0));
        return;
    }
    // Radial fills: a fan around the centre, in the rectangle's normalised space.
    Vector2 center{0.5f, 0.5f};
    float lo = 0, hi = 360;
    // Wraps odd values into 0 to 3 for the tables below, negatives too: -1 % 4 is -1, plus 4 is 3.
    const int origin = ((fillOrigin_ % 4) + 4) % 4;
    if (fillMethod_ == FillMethod::Radial90) {
        // The centre is a corner of the square, and the 90 degrees from the paired angle sweep its
        // inside: origin 1 sits at (0, 1) and covers -90 to 0. The two tables must stay in step.
        static const Vector2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float los[4] = {0, -90, 180, 90};
        center = centers[origin];
        lo = los[origin];
        hi = lo + 90;
    } else if (fillMethod_ == FillMethod::Radial180) {
        // Here the centre is the middle of an edge, with the 180 degrees that face inwards: origin
        // 2 sits at (0.5, 1) and covers 180 to 360.
        static const Vector2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float los[4] = {0, -90, 180, 90};
        center = centers[origin];
        lo = los[origin];
        hi = lo + 180;
    } else {
        static const float starts[4] = {-90, 0, 90, 180};
        // A full circle starts at the origin's angle in either direction, so the range is extended
        // below it for clockwise and above it otherwise.
        lo = hi = starts[origin];
        if (fillClockwise_)
            lo -= 360;
        else
            hi += 360;
    }
    const float range = hi - lo;
    // Angles grow counter-clockwise, so a clockwise fill runs down from the top of the range: 0 to
    // 90 at fill 0.5 goes from 90 to 45.
    const float start = fillClockwise_ ? hi : lo;
    const float end = fillClockwise_ ? hi - range * fill : lo + range * fill;
    std::vector<float> angles{start};
    const float a = std::min(start, end), b = std::max(start, end);
    // Corners of the square within the sweep need their own vertex, or a triangle would cut
    // straight across them. A clockwise half circle from -90 to -270 picks up -135 and -225, the
    // two left corners.
    for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        // A corner that is itself the centre has no direction.
        if (corner == center) continue;
        float phi = std::atan2(corner.y - center.y, corner.x - center.x) * Mathf::Rad2Deg;
        // atan2 answers within -180 to 180 while the sweep may lie anywhere from -450 to 540, so
        // the corner's angle is tried in whole turns. The margin keeps a corner at either end from
        // being added twice.
        for (int k = -2; k <= 2; ++k) {
            const float p = phi + 360.0f * static_cast<float>(k);
            if (p > a + 1e-4f && p < b - 1e-4f) angles.push_back(p);
        }
    }
    // The start stays in front and the end is appended afterwards, so only the corners between
    // them are sorted, in the direction of the fill.
    std::sort(angles.begin() + 1, angles.end(), [&](float x, float y) { return fillClockwise_ ? x > y : x < y; });
    angles.push_back(end);
    // The mesh may hold vertices already, so the fan's indices count from here.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(At(r, uv, c, center.x, center.y));
    for (float angle : angles) {
        const Vector2 p = Exit(center, angle);
        mesh.vertices.push_back(At(r, uv, c, p.x, p.y));
    }
    // Rim points follow the centre at base + 1 onwards; n of them make n - 1 triangles, so the 4
    // points of the half circle above give 3.
    for (std::uint32_t i = 1; i + 1 < static_cast<std::uint32_t>(angles.size()) + 1; ++i) {
        mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
    }
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) {
    const float threshold = alphaHitTestMinimumThreshold_;
    // At 0 or below the alpha test is off and the whole rectangle counts. Alpha doesn't exceed 1,
    // so a higher threshold rejects the hit outright.
    if (threshold <= 0) return true;
    if (threshold > 1) return false;
    const Sprite* s = sprite_.Get();
    const Texture2D* tex = s ? s->texture() : nullptr;
    // With no pixels to read, the rectangle test alone decides and the hit counts.
    if (!tex || !tex->isReadable() || tex->width() == 0 || tex->height() == 0) return true;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, eventCamera, local)) {
        return false;
    }
    const Rect r = DrawingRect();
    if (r.width <= 0 || r.height <= 0) return false;
    float u = (local.x - r.x) / r.width, v = (local.y - r.y) / r.height;
    const Rect px = s->rect();
    if (type_ == Type::Sliced && !(s->border() == Vector4{})) {
        // Inside the borders the sprite's pixels keep their size; the middle stretches.
        const float ppu = pixelsPerUnit();
        const Vector4 b = s->border();
        // Maps a position along one side, in sprite pixels, back to the sprite. With size 200,
        // borders of 10 and a sprite of 50, position 5 stays 5, 195 becomes 45, and 100 becomes 10
        // + 90 / 180 * 30 = 25.
        auto map = [](float pos, float size, float lo, float hi, float spriteSize) {
            if (pos < lo) return pos;
            if (pos > size - hi) return spriteSize - (size - pos);
            const float mid = size - lo - hi;
            return mid > 0 ? lo + (pos - lo) / mid * (spriteSize - lo - hi) : lo;
        };
        u = map(u * r.width * ppu, r.width * ppu, b.x, b.z, px.width) / px.width;
        v = map(v * r.height * ppu, r.height * ppu, b.y, b.w, px.height) / px.height;
    }
    // The sprite's offset in its texture is added before rounding down: x 32, width 16 and u 0.5
    // read column 40.
    const int x = static_cast<int>(std::floor(px.x + Mathf::Clamp01(u) * px.width));
    const int y = static_cast<int>(std::floor(px.y + Mathf::Clamp01(v) * px.height));
    return tex->GetPixel(x, y).a >= threshold;
}

void Image::Bind(TypeBuilder<Image>& b) {
    b.Field("sprite", &Image::sprite_)
        .Field("type", &Image::type_)
        .Field("preserveAspect", &Image::preserveAspect_)
        .Field("fillCenter", &Image::fillCenter_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("fillOrigin", &Image::fillOrigin_);
    // These names lead to the setters, so calls through them get the clamping and the dirty
    // marking that a bound field goes without.
    b.Method("set_fillAmount", &Image::SetFillAmount)
        .Method("SetNativeSize", &Image::SetNativeSize)
        .Method("set_sprite", &Image::SetSprite);
}

}  // namespace engine
