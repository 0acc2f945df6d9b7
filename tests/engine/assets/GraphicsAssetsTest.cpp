/*
 * Writes a picture, a broken picture and a broken font into the test's data folder and checks that
 * one picture path yields a texture or a sprite depending on the type asked for, that the broken
 * picture is an error, and that the broken font still loads.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/WorldTest.h"

namespace {

class GraphicsAssetsTest : public testing_support::WorldTest {
protected:
    // Binary mode matters here, since newline translation would damage the PNG bytes.
    void Write(const std::string& assetPath, const std::string& bytes) {
        const auto full = DataDir() / assetPath;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
    }
};

TEST_F(GraphicsAssetsTest, PicturesLoadAsTexturesAndSpritesFontsAsFonts) {
    engine::Texture2D source(3, 2);
    // One red pixel in the corner of a picture that is not square would show up swapped or flipped
    // axes after the round trip.
    source.SetPixel(2, 1, engine::Color(1, 0, 0, 1));
    const auto png = source.EncodeToPNG();
    Write("Assets/Pic.png", std::string(png.begin(), png.end()));
    Write("Assets/Bad.png", "not a picture");
    Write("Assets/Font.ttf", "not a font either");
    engine::AssetDatabase::SetRoot(DataDir());

    auto* texture = engine::AssetDatabase::Load<engine::Texture2D>("Assets/Pic.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->GetPixel(2, 1), engine::Color(1, 0, 0, 1));

    auto* sprite = engine::AssetDatabase::Load<engine::Sprite>("Assets/Pic.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), texture) << "the sprite covers the cached texture";
    EXPECT_EQ(sprite->rect().width, 3);

    // LoadAsset is used instead of Load because it also returns the status.
    auto bad = engine::AssetDatabase::LoadAsset("Assets/Bad.png", engine::TypeOf<engine::Texture2D>());
    EXPECT_EQ(bad.asset, nullptr);
    EXPECT_EQ(bad.status, engine::AssetStatus::AssetError);

    EXPECT_NE(engine::AssetDatabase::Load<engine::Font>("Assets/Font.ttf"), nullptr)
        << "an unreadable font still loads, with empty metrics";
}

}  // namespace
