/*
 * Copies the screen area under a canvas rectangle into a new texture. One factor, taken from
 * screen height over root height, converts canvas units to pixels for both the texture size and
 * the place to read from.
 */
#include "game/Scripts/Util/CaptureUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Screen.h"

namespace Tallmoor {

namespace {

// Whole pixels of a side, kept inside what a texture may hold.
int Pixels(float side) {
    // The negated comparison also turns NaN into 0. The cap comes before the cast, since
    // converting a float too large for int is undefined.
    if (!(side > 0)) return 0;
    return static_cast<int>(std::min(side, static_cast<float>(engine::Texture2D::MAX_SIZE)));
}

}  // namespace

std::unique_ptr<engine::Texture2D> CaptureUtil::CaptureUGUI(engine::RectTransform* rectTransform,
                                                            engine::RectTransform* root) {
    if (!rectTransform || !root) {
        engine::Log::Warning("CaptureUtil.CaptureUGUI: no rectangle or no interface root to capture");
        return nullptr;
    }
    // A 1920 pixel screen over a 1280 unit root gives 1.5 at local scale 1, so a 200 unit width
    // becomes 300 pixels.
    float scale = rectTransform->localScale().x * (static_cast<float>(engine::Screen::height()) / root->sizeDelta().y);
    if (!std::isfinite(scale)) {
        engine::Log::Warning("CaptureUtil.CaptureUGUI: the interface root has no height; nothing captured");
        // The call goes on with a 0 by 0 size, so the caller gets a texture object here and not
        // null.
        scale = 0;
    }
    const engine::Rect rect = rectTransform->rect();
    const float width = rect.width * scale, height = rect.height * scale;
    auto texture =
        std::make_unique<engine::Texture2D>(Pixels(width), Pixels(height), engine::TextureFormat::RGB24, false);
    const engine::Vector3 position = rectTransform->position();
    texture->ReadPixels(engine::Rect(position.x + rect.xMin() * scale, position.y + rect.yMin() * scale, width, height),
                        0, 0);
    texture->Apply();
    return texture;
}

}  // namespace Tallmoor
