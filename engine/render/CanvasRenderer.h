#pragma once
// The software renderer: draws every enabled canvas into an RGBA picture, bottom row
// first, in the canvases' draw order. Images and raw images are drawn from their meshes
// (so fills, sliced borders and vertex changes such as a skew all show) with their
// texture sampled bilinearly; texts and rich-text labels from their shaped lines, aligned
// in their rectangles; canvas groups' alpha multiplies everything under them. Colours
// blend over what is drawn below with their alpha; the picture starts opaque black.
// Rectangle masks clip what is under them to whole pixels: a pixel is drawn when its
// centre lies in the clip, as a hit there would count.
#include <memory>

#include "engine/graphics/Texture2D.h"

namespace engine {

class CanvasRenderer {
public:
    // Draws the canvases over the whole of `target`, whatever its size (screen pixels map
    // to its pixels one to one from the lower-left corner).
    static void Render(Texture2D& target);
    // A new picture of the screen at its current resolution.
    static std::unique_ptr<Texture2D> RenderScreen();
};

}  // namespace engine
