#pragma once
// Pictures of whole forms for a person to look at: the screen as the renderer draws it,
// written to the folder TALLMOOR_FORM_PICTURES names (nothing when it is not set).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/CanvasRenderer.h"
#include "engine/ui/Canvas.h"

namespace uiform_test {

inline void WritePicture(const std::string& name) {
    const char* folder = std::getenv("TALLMOOR_FORM_PICTURES");
    engine::Canvas::ForceUpdateCanvases();
    const auto picture = engine::CanvasRenderer::RenderScreen();
    if (!folder || !picture) return;
    std::filesystem::create_directories(folder);
    const auto png = picture->EncodeToPNG();
    std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace uiform_test
