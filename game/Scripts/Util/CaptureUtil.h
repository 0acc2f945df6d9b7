#pragma once
// Screen captures of an interface rectangle (the share card's picture), read from the
// screen as drawn.
#include <memory>

#include "engine/graphics/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace Tallmoor {

class CaptureUtil {
public:
    // The screen pixels under `rectTransform` as a 24-bit RGB texture without a mip chain;
    // `root` is the interface root, whose height in canvas units is the screen's height.
    // Call after the frame has been drawn. The caller owns the texture. Only the part of
    // the rectangle on the screen is read (the rest stays black); none for a missing
    // rectangle or root.
    static std::unique_ptr<engine::Texture2D> CaptureUGUI(engine::RectTransform* rectTransform,
                                                          engine::RectTransform* root);
};

}  // namespace Tallmoor
