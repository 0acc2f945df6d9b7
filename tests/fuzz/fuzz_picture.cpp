// A picture file of any bytes, loaded through the asset database as a texture from a ".png"
// and from a ".jpg" file (the loader picks the decoder by the bytes, not the name). A load
// gives a texture of an allowed size whose pixels match it, or no texture; never a crash.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/graphics/PictureDecoder.h"
#include "engine/graphics/Texture2D.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() / ("fuzz_picture." + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Assets");
        return dir;
    }();
    return root;
}

void Load(const std::string& assetPath, const std::string& bytes) {
    std::ofstream(Root() / assetPath, std::ios::binary | std::ios::trunc) << bytes;
    engine::AssetDatabase::Reset();
    engine::AssetDatabase::SetRoot(Root());
    const auto result = engine::AssetDatabase::LoadAsset(assetPath, engine::TypeOf<engine::Texture2D>());
    if (auto* texture = dynamic_cast<engine::Texture2D*>(result.asset)) {
        const int side = engine::PictureDecoder::MAX_SIDE;
        fuzz::Expect(texture->width() > 0 && texture->height() > 0, "an empty texture loaded");
        fuzz::Expect(texture->width() <= side && texture->height() <= side, "a texture beyond the size limit");
        fuzz::Expect(texture->pixels().size() ==
                         static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()),
                     "pixels do not match the size");
    } else {
        fuzz::Expect(result.asset == nullptr, "a picture loaded as something else");
    }
    engine::AssetDatabase::Reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = fuzz::Text(data, size);
    Load("Assets/In.png", bytes);
    Load("Assets/In.jpg", bytes);
    return 0;
}
