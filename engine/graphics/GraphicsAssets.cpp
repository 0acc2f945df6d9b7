// Pictures and fonts as assets: ".png"/".jpg" files load as textures (and as sprites over
// the whole texture when a sprite is asked for), ".ttf" files as fonts.
#include "engine/assets/AssetDatabase.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"

namespace engine {
namespace {

AssetLoadResult LoadTexture(const std::string& path, const std::string& bytes) {
    auto texture = std::make_unique<Texture2D>();
    if (!texture->LoadImage(std::string_view(bytes))) {
        return AssetLoadResult::Failed(AssetStatus::AssetError, "'" + path + "' is not a readable picture");
    }
    return AssetLoadResult::Loaded(std::move(texture));
}

[[maybe_unused]] const bool registered = [] {
    AssetDatabase::RegisterLoader(".png", LoadTexture);
    AssetDatabase::RegisterLoader(".jpg", LoadTexture);
    AssetDatabase::RegisterLoader(".ttf", [](const std::string& path, const std::string& bytes) {
        std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // An unreadable font still loads (one warning, empty metrics), as text must not crash.
        return AssetLoadResult::Loaded(Font::LoadFromBytes(data, path));
    });
    AssetDatabase::RegisterLoader(TypeOf<Sprite>(), [](const std::string& path, const std::string&) {
        // The texture stays in the database's cache; the sprite covers all of it.
        Texture2D* texture = AssetDatabase::Load<Texture2D>(path);
        if (!texture) {
            return AssetLoadResult::Failed(AssetStatus::AssetError, "'" + path + "' has no picture for a sprite");
        }
        return AssetLoadResult::Loaded(Sprite::Create(
            texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))));
    });
    return true;
}();

}  // namespace
}  // namespace engine
