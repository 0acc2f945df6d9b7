#pragma once
// Clips everything drawn on its object and below it to its rectangle, in drawing and in
// pointer hits; masks inside masks clip to the overlap of their rectangles. The clip is
// the rectangle's box on the screen (a turned mask clips to the upright box around it).
// A nested canvas that overrides sorting starts clear of the masks above it, as it is
// drawn apart from them. The canvas walk does the clipping (engine/ui/CanvasWalker).
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectMask2D : public UIBehaviour {
    ENGINE_OBJECT(RectMask2D, UIBehaviour)
public:
    static void Bind(TypeBuilder<RectMask2D>& b);

protected:
    void Awake() override;
};

}  // namespace engine
