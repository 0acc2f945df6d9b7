#pragma once
// The picture of the screen: what screen captures and the host's screenshots read. It is
// drawn by the canvas renderer only when something reads it, at most once per frame, so
// frames that nobody captures draw nothing; Render draws it again at once (after changes
// made in the same frame).
#include "engine/graphics/Texture2D.h"

namespace engine {

class ScreenBuffer {
public:
    // The screen as drawn in this frame, at the current resolution.
    static const Texture2D& Frame();
    static void Render();
    // Forgets the picture (a fresh world).
    static void Reset();
};

}  // namespace engine
