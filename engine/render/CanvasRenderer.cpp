/*
 * Draws canvas items in software into a pixel array. Render fills the target with opaque black,
 * then hands each item from CanvasWalker::DrawOrder to Draw, which sets the clip on one shared
 * Canvas2D and picks a path by the graphic's type. DrawMesh turns a mesh into triangles in screen
 * pixels, while DrawText shapes runs of glyphs and places their bitmaps. Both end in Canvas2D,
 * which blends onto what earlier items left, so item order decides what covers what.
 * Texture2D::Apply comes last, once the pixels are complete.
 */
#include "engine/render/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Utf8.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

struct Point {
    float x, y;
};

// A colour in [0, 1] per channel, straight alpha.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
    Rgba operator*(const Rgba& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

// NaN and infinite channels become 0 and the rest are clamped, so an alpha above 1 cannot turn the
// 1 - a in Blend negative.
Rgba FromColor(Color c) {
    auto f = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    return {f(c.r), f(c.g), f(c.b), f(c.a)};
}

// The clip bounds stay inside the picture or describe an empty range, and Triangle and Glyph visit
// only pixels within them. Blend relies on this: it indexes the pixels without a check of its own.
class Canvas2D {
public:
    Canvas2D(std::vector<Color32>& pixels, int width, int height)
        : px_(pixels), w_(width), h_(height), clipX1_(width - 1), clipY1_(height - 1) {}

    // Only pixels whose centres lie in `clip` (screen pixels; lower edges in, upper edges
    // out, as a hit counts) are drawn from now on; none when it is empty or not a number.
    void SetClip(const Rect& clip) {
        // Gives the first pixel whose centre is at or past the edge: 2.5 gives 2, 2.6 gives 3. For
        // an upper edge that pixel is already outside, hence the - 1 below. The clamp must precede
        // the cast, since converting an out-of-range float to int is undefined.
        auto first = [](float edge, int size) {
            return static_cast<int>(std::ceil(std::clamp(edge, -1.0f, static_cast<float>(size) + 1) - 0.5f));
        };
        const float x0 = clip.xMin(), y0 = clip.yMin(), x1 = clip.xMax(), y1 = clip.yMax();
        // Written as negations so that NaN edges take this branch too. A last pixel of -1 with a
        // first of 0 is the empty range.
        if (!(x1 > x0) || !(y1 > y0)) {
            clipX0_ = clipY0_ = 0;
            clipX1_ = clipY1_ = -1;
            return;
        }
        clipX0_ = std::max(0, first(x0, w_));
        clipY0_ = std::max(0, first(y0, h_));
        clipX1_ = std::min(w_ - 1, first(x1, w_) - 1);
        clipY1_ = std::min(h_ - 1, first(y1, h_) - 1);
    }
    void ClearClip() {
        clipX0_ = clipY0_ = 0;
        clipX1_ = w_ - 1;
        clipY1_ = h_ - 1;
    }

    // Source over: the colour covers `coverage` (0..1) of the pixel.
    void Blend(int x, int y, const Rgba& c, float coverage = 1) {
        const float a = c.a * coverage;
        if (a <= 0) return;
        Color32& d = px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
        // Over an opaque pixel the result stays opaque, as a * 255 + 255 * (1 - a) is 255. White
        // at alpha 0.5 over black gives 127.5, which Byte rounds to 128.
        const float k = 1 - a;
        d.r = Byte(c.r * a * 255 + d.r * k);
        d.g = Byte(c.g * a * 255 + d.g * k);
        d.b = Byte(c.b * a * 255 + d.b * k);
        d.a = Byte(a * 255 + d.a * k);
    }

    // One triangle with colours and texture coordinates per corner. Pixels are covered
    // when their centre is inside; an edge shared by two triangles belongs to one of them.
    // Corners are snapped to 1/256 pixel so that the inside test is exact integer math.
    void Triangle(const Point p[3], const Rgba c[3], const Vector2 uv[3], const Texture2D* texture) {
        Fixed f[3];
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(p[k].x) || !std::isfinite(p[k].y)) return;
            f[k] = {Snap(p[k].x), Snap(p[k].y)};
        }
        int i0 = 0, i1 = 1, i2 = 2;
        std::int64_t area = Edge(f[0], f[1], f[2]);
        if (area == 0) return;
        // Makes the winding counter-clockwise so that inside means three non-negative edge values.
        // Colours and texture coordinates are fetched through the same indices below, so they
        // follow their corners; mirrored meshes draw as well.
        if (area < 0) {
            std::swap(i1, i2);
            area = -area;
        }
        const Fixed a = f[i0], b = f[i1], q = f[i2];
        // The shift turns 1/256 units into a pixel index, rounding down for negative values too.
        // The box is cut to the clip here, so the loops need no further bounds test.
        const int x0 = static_cast<int>(std::max<std::int64_t>(clipX0_, std::min({a.x, b.x, q.x}) >> SUBPIXEL_BITS));
        const int x1 = static_cast<int>(std::min<std::int64_t>(clipX1_, std::max({a.x, b.x, q.x}) >> SUBPIXEL_BITS));
        const int y0 = static_cast<int>(std::max<std::int64_t>(clipY0_, std::min({a.y, b.y, q.y}) >> SUBPIXEL_BITS));
        const int y1 = static_cast<int>(std::min<std::int64_t>(clipY1_, std::max({a.y, b.y, q.y}) >> SUBPIXEL_BITS));
        if (x0 > x1 || y0 > y1) return;
        // Neighbouring triangles, both counter-clockwise by now, run along a shared edge in
        // opposite directions, so just one of them owns it. Left and bottom edges are the owned
        // ones, which matches the clip's lower edges in, upper edges out.
        const bool own0 = Owns(b, q), own1 = Owns(q, a), own2 = Owns(a, b);
        const bool flat = c[0].r == c[1].r && c[0].g == c[1].g && c[0].b == c[1].b && c[0].a == c[1].a &&
                          c[0].r == c[2].r && c[0].g == c[2].g && c[0].b == c[2].b && c[0].a == c[2].a;
        const Rgba ca = c[i0], cb = c[i1], cq = c[i2];
        const Vector2 ua = uv[i0], ub = uv[i1], uq = uv[i2];
        const bool sampled = texture && !texture->pixels().empty();
        // The three edge values add up to the area, so multiplying by its inverse gives corner
        // weights that sum to 1. w0 belongs to corner a, the one opposite edge b-q.
        const float inverseArea = 1.0f / static_cast<float>(area);
        // Edge values step by a constant per pixel along a row.
        const std::int64_t step0 = -(q.y - b.y) * ONE, step1 = -(a.y - q.y) * ONE, step2 = -(b.y - a.y) * ONE;
        const Rgba flatPremultiplied{ca.r * ca.a * 255, ca.g * ca.a * 255, ca.b * ca.a * 255, ca.a * 255};
        for (int y = y0; y <= y1; ++y) {
            // The centre of the first pixel in the row: pixel 3 is at 3 * 256 + 128 = 896.
            const Fixed start{std::int64_t{x0} * ONE + ONE / 2, std::int64_t{y} * ONE + ONE / 2};
            std::int64_t w0 = Edge(b, q, start), w1 = Edge(q, a, start), w2 = Edge(a, b, start);
            Color32* row = px_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_);
            for (int x = x0; x <= x1; ++x, w0 += step0, w1 += step1, w2 += step2) {
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // A zero means the centre lies exactly on that edge. Without the ownership test a
                // translucent quad would blend twice along its diagonal.
                if ((w0 == 0 && !own0) || (w1 == 0 && !own1) || (w2 == 0 && !own2)) continue;
                // One colour without a texture needs no weights, so the product computed before
                // the loops is reused for the whole triangle.
                if (flat && !sampled) {
                    BlendPremultiplied(row[x], flatPremultiplied, 1 - ca.a);
                    continue;
                }
                const float l0 = static_cast<float>(w0) * inverseArea, l1 = static_cast<float>(w1) * inverseArea,
                            l2 = static_cast<float>(w2) * inverseArea;
                Rgba color = flat ? ca
                                  : Rgba{ca.r * l0 + cb.r * l1 + cq.r * l2, ca.g * l0 + cb.g * l1 + cq.g * l2,
                                         ca.b * l0 + cb.b * l1 + cq.b * l2, ca.a * l0 + cb.a * l1 + cq.a * l2};
                if (sampled) {
                    color =
                        color * Sample(*texture, ua.x * l0 + ub.x * l1 + uq.x * l2, ua.y * l0 + ub.y * l1 + uq.y * l2);
                }
                Blend(x, y, color);
            }
        }
    }

    // A glyph's coverage with its upper-left corner at pixel (left, top); rows go down.
    void Glyph(const GlyphBitmap& g, int left, int top, const Rgba& c) {
        for (int row = 0; row < g.height; ++row) {
            // Bitmap rows run downwards while the picture's y grows upwards. Clipping is per
            // pixel, so a glyph may hang partly over an edge.
            const int y = top - row;
            if (y < clipY0_ || y > clipY1_) continue;
            for (int col = 0; col < g.width; ++col) {
                const int x = left + col;
                if (x < clipX0_ || x > clipX1_) continue;
                const std::uint8_t cover =
                    g.coverage[static_cast<size_t>(row) * static_cast<size_t>(g.width) + static_cast<size_t>(col)];
                if (cover) Blend(x, y, c, cover / 255.0f);
            }
        }
    }

private:
    // `c` already multiplied by its alpha and by 255; `keep` = 1 − alpha.
    static void BlendPremultiplied(Color32& d, const Rgba& c, float keep) {
        if (c.a <= 0) return;
        d.r = Byte(c.r + d.r * keep);
        d.g = Byte(c.g + d.g * keep);
        d.b = Byte(c.b + d.b * keep);
        d.a = Byte(c.a + d.a * keep);
    }
    // Adding 0.5 before the truncating cast rounds to nearest, and the clamp keeps the cast in
    // range.
    static std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }
    static constexpr int SUBPIXEL_BITS = 8;
    static constexpr std::int64_t ONE = std::int64_t{1} << SUBPIXEL_BITS;
    // Far beyond any screen, yet small enough that edge products stay inside 64 bits.
    static constexpr float LIMIT = 1 << 20;
    struct Fixed {
        std::int64_t x = 0, y = 0;
    };
    // 1.5 becomes 384. Corners beyond LIMIT are pulled in to it.
    static std::int64_t Snap(float v) {
        return static_cast<std::int64_t>(std::lround(std::clamp(v, -LIMIT, LIMIT) * static_cast<float>(ONE)));
    }
    // Twice the signed area of a, b, p: positive when p is left of the direction a to b. Snapped
    // coordinates reach 2^28, differences 2^29 and products 2^58, so the subtraction still fits.
    static std::int64_t Edge(Fixed a, Fixed b, Fixed p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }
    // Of the two directions of an edge, exactly one owns the pixels on it.
    static bool Owns(Fixed a, Fixed b) { return b.y < a.y || (b.y == a.y && b.x > a.x); }

    // Bilinear lookup that repeats the border texels outside 0..1. Texel centres sit at half
    // positions, hence the - 0.5: with a width of 4, u = 0.5 gives 1.5, an even mix of texels 1
    // and 2. The texture must not be empty, which Triangle checks first.
    static Rgba Sample(const Texture2D& t, float u, float v) {
        const int w = t.width(), h = t.height();
        const float fx = (std::isfinite(u) ? u : 0) * static_cast<float>(w) - 0.5f;
        const float fy = (std::isfinite(v) ? v : 0) * static_cast<float>(h) - 0.5f;
        const float bx = std::floor(fx), by = std::floor(fy);
        const float tx = fx - bx, ty = fy - by;
        auto at = [&](float x, float y) {
            const int ix = std::clamp(static_cast<int>(std::clamp(x, -1.0f, static_cast<float>(w))), 0, w - 1);
            const int iy = std::clamp(static_cast<int>(std::clamp(y, -1.0f, static_cast<float>(h))), 0, h - 1);
            return t.pixels()[static_cast<size_t>(iy) * static_cast<size_t>(w) + static_cast<size_t>(ix)];
        };
        const Color32 c00 = at(bx, by), c10 = at(bx + 1, by), c01 = at(bx, by + 1), c11 = at(bx + 1, by + 1);
        auto mix = [&](std::uint8_t p00, std::uint8_t p10, std::uint8_t p01, std::uint8_t p11) {
            const float top = p00 + (p10 - p00) * tx, bottom = p01 + (p11 - p01) * tx;
            return (top + (bottom - top) * ty) / 255.0f;
        };
        return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
                mix(c00.a, c10.a, c01.a, c11.a)};
    }

    // Held by reference, so the vector must outlive the canvas and keep its size.
    std::vector<Color32>& px_;
    int w_, h_;
    int clipX0_ = 0, clipY0_ = 0, clipX1_, clipY1_;  // inclusive pixel bounds
};

// The common form in which Draw passes both text types to DrawText. A rich-text label leaves the
// last four fields at their defaults; its styles come from the glyphs.
struct TextBlock {
    const Font* font = nullptr;
    std::vector<TextLine> lines;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool truncate = false;
    bool bold = false, italic = false;
};

void DrawMesh(Canvas2D& out, const CanvasDrawItem& item, const Texture2D* texture) {
    const UIMesh mesh = item.graphic->GenerateMesh();
    // Leftover indices that do not fill a triangle are ignored, and a triangle with an index past
    // the vertices is dropped whole.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Point p[3];
        Rgba c[3];
        Vector2 uv[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t index = mesh.indices[i + static_cast<size_t>(k)];
            if (index >= mesh.vertices.size()) {
                valid = false;
                break;
            }
            const UIVertex& v = mesh.vertices[index];
            const Vector3 at = item.placement.TransformPoint(v.position);
            p[k] = {at.x, at.y};
            c[k] = FromColor(v.color);
            c[k].a *= item.groupAlpha;
            uv[k] = v.uv;
        }
        if (valid) out.Triangle(p, c, uv, texture);
    }
}

void DrawText(Canvas2D& out, const CanvasDrawItem& item, const TextBlock& text) {
    if (!text.font || !text.font->isLoaded()) return;
    size_t shown = text.lines.size();
    if (text.truncate) {
        // Only whole lines that fit the rectangle's height are drawn.
        shown = 0;
        float height = 0;
        while (shown < text.lines.size()) {
            const float next = height + (shown > 0 ? text.lines[shown - 1].height * (text.lineSpacing - 1) : 0) +
                               text.lines[shown].height;
            if (next > item.rect.height + 1e-3f) break;
            height = next;
            ++shown;
        }
    }
    std::vector<TextLine> lines(text.lines.begin(), text.lines.begin() + static_cast<std::ptrdiff_t>(shown));
    // Measured over the lines kept, so truncated text is aligned by what is visible.
    const float blockHeight = TextLayout::Height(lines, text.lineSpacing);
    const Rect& r = item.rect;
    float top = r.yMax() - (r.height - blockHeight) * VerticalAlignment(text.alignment);
    const float scale = std::hypot(item.placement.axisY.x, item.placement.axisY.y);
    for (const TextLine& line : lines) {
        // The largest glyph sets the baseline, so mixed sizes in a line stand on the same one.
        float maxSize = 0;
        for (const TextGlyph& g : line.glyphs) maxSize = std::max(maxSize, g.size);
        const float baseline = top - text.font->GetAscent(maxSize);
        const float left = r.xMin() + (r.width - line.width) * HorizontalAlignment(text.alignment);
        // Runs of one style are shaped again as they were measured.
        for (size_t start = 0; start < line.glyphs.size();) {
            const TextGlyph& first = line.glyphs[start];
            size_t end = start;
            std::string run;
            std::vector<std::uint32_t> starts;
            // Colour does not end a run: it is looked up per shaped glyph, so shaping carries on
            // across a colour change.
            while (end < line.glyphs.size() && line.glyphs[end].size == first.size &&
                   line.glyphs[end].bold == first.bold && line.glyphs[end].italic == first.italic) {
                starts.push_back(static_cast<std::uint32_t>(run.size()));
                utf8::Append(run, line.glyphs[end].codepoint);
                ++end;
            }
            const int pixels = static_cast<int>(std::lround(first.size * scale));
            float pen = left + first.x;
            for (const ShapedGlyph& g : text.font->Shape(run, first.size)) {
                // Maps a shaped glyph back to its source by byte offset. For "aéb" the starts are
                // 0, 1, 3, so cluster 3 finds the third glyph and its colour.
                const auto at = std::upper_bound(starts.begin(), starts.end(), g.cluster);
                const size_t index = start + static_cast<size_t>(std::max<std::ptrdiff_t>(at - starts.begin() - 1, 0));
                Rgba color = FromColor(line.glyphs[index].color);
                color.a *= item.groupAlpha;
                const Vector3 origin = item.placement.TransformPoint({pen + g.xOffset, baseline + g.yOffset, 0});
                // Advances before the skips below, so invisible glyphs still take up their width.
                pen += g.xAdvance;
                if (color.a <= 0) continue;
                const GlyphBitmap& bitmap =
                    text.font->RenderGlyph(g.glyph, pixels, first.bold || text.bold, first.italic || text.italic);
                if (bitmap.coverage.empty()) continue;
                const int x = static_cast<int>(std::lround(origin.x)) + bitmap.left;
                // With an origin at 100 and a bitmap top of 12, the first row lands on pixel row
                // 111.
                const int y = static_cast<int>(std::lround(origin.y)) + bitmap.top - 1;
                out.Glyph(bitmap, x, y, color);
            }
            start = end;
        }
        top -= line.height * text.lineSpacing;
    }
}

void Draw(Canvas2D& out, const CanvasDrawItem& item) {
    if (item.groupAlpha <= 0) return;
    // The canvas is shared by the items, so an unmasked one must clear the clip left by the item
    // before.
    if (item.clipped) {
        out.SetClip(item.clip);
    } else {
        out.ClearClip();
    }
    Graphic* g = item.graphic;
    if (auto* text = dynamic_cast<Text*>(g)) {
        TextBlock block;
        block.font = text->font();
        block.lines = text->GenerateLines();
        block.alignment = text->alignment();
        block.lineSpacing = text->lineSpacing();
        block.truncate = text->verticalOverflow() == Text::VerticalWrapMode::Truncate;
        block.bold = text->fontStyle() == Text::FontStyle::Bold || text->fontStyle() == Text::FontStyle::BoldAndItalic;
        block.italic =
            text->fontStyle() == Text::FontStyle::Italic || text->fontStyle() == Text::FontStyle::BoldAndItalic;
        DrawText(out, item, block);
    } else if (auto* label = dynamic_cast<RichTextLabel*>(g)) {
        TextBlock block;
        block.font = label->font();
        block.lines = label->GenerateLines();
        block.alignment = label->alignment();
        DrawText(out, item, block);
    } else if (auto* image = dynamic_cast<Image*>(g)) {
        const Sprite* sprite = image->sprite();
        DrawMesh(out, item, sprite ? sprite->texture() : nullptr);
    } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
        DrawMesh(out, item, raw->texture());
    } else {
        DrawMesh(out, item, nullptr);
    }
}

}  // namespace

void CanvasRenderer::Render(Texture2D& target) {
    std::vector<Color32>& pixels = target.pixels();
    std::fill(pixels.begin(), pixels.end(), Color32{0, 0, 0, 255});
    Canvas2D out(pixels, target.width(), target.height());
    // An empty picture has nothing to index, so drawing is skipped, yet Apply still runs.
    if (!pixels.empty()) {
        for (const CanvasDrawItem& item : CanvasWalker::DrawOrder()) Draw(out, item);
    }
    target.Apply();
}

std::unique_ptr<Texture2D> CanvasRenderer::RenderScreen() {
    auto picture = std::make_unique<Texture2D>(Screen::width(), Screen::height());
    Render(*picture);
    return picture;
}

}  // namespace engine
