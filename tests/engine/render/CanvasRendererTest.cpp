/*
 * Checks the pictures CanvasRenderer makes from a canvas of UI objects, both at chosen pixels and
 * as a whole against stored PNG files. A test sets the screen size, builds objects with MakeImage
 * or MakeRect, renders, and looks into the resulting Texture2D, whose y counts up from the bottom.
 * ExpectPixel allows for rounding only, while ExpectLooksLike is more tolerant and can also
 * rewrite its reference. The last two tests turn to reading the screen back: ScreenBuffer, which
 * keeps one picture for a frame, and Texture2D::ReadPixels, which copies a part of the screen into
 * a texture.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITest.h"
#include "tests/support/GameAssets.h"

namespace engine::testing {
namespace {

const std::filesystem::path SOURCE_DIR = TALLMOOR_SOURCE_DIR;
const std::filesystem::path REFERENCES = SOURCE_DIR / "tests/fixtures/render";
// Set to write the reference pictures anew from the renderer (then look at them).
constexpr const char* WRITE_REFERENCES = "TALLMOOR_WRITE_RENDER_REFERENCES";
// A difference of exactly 6 still passes; 7 in any one channel counts the pixel as different.
constexpr int TOLERANCE = 6;  // per channel, out of 255

// Moves its upper-right corner, as a skewed image does.
class CornerSkewImage : public Image {
    ENGINE_OBJECT(CornerSkewImage, Image)
protected:
    // Needs at least three vertices, with the upper-right corner at index 2. Only the position
    // moves, so the colour and texture coordinates stay as the base class made them.
    void ModifyMesh(std::vector<UIVertex>& vertices) override { vertices[2].position += Vector3{20, 0, 0}; }
};
ENGINE_REGISTER(CornerSkewImage, "Test.CornerSkewImage")

class CanvasRendererTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // With this mode one canvas unit is one screen pixel, so the positions and sizes in the
        // tests can be read as pixel coordinates.
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    }

    void SetScreen(int width, int height) {
        Screen::SetResolution(width, height);
        // Applies the new size to the canvas at once, so that objects made next are laid out
        // against it.
        Canvas::ForceUpdateCanvases();
    }

    Image* MakeImage(const std::string& name, Vector2 position, Vector2 size, Color color,
                     Transform* parent = nullptr) {
        // The zero anchors and pivot make position the image's lower-left corner, measured from
        // the lower-left corner of its parent.
        auto* image =
            MakeRect(name, {0, 0}, {0, 0}, position, size, {0, 0}, parent)->gameObject()->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    static Color32 At(const Texture2D& t, int x, int y) {
        // Rows lie one after another from the bottom up. The coordinates are not checked, so
        // callers must keep them inside the texture.
        return t.pixels()[static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)];
    }

    // Allows one step per channel for rounding, since 0.5 * 255 = 127.5 may land on 127 or 128.
    // Alpha is not compared, although the expected colours spell it out.
    static void ExpectPixel(const Texture2D& t, int x, int y, Color32 want, const std::string& what) {
        const Color32 got = At(t, x, y);
        EXPECT_TRUE(std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.b - want.b) <= 1)
            << what << " at (" << x << ", " << y << "): got " << int{got.r} << "," << int{got.g} << "," << int{got.b};
    }

    // Compares with the checked-in picture, or writes it when asked to.
    static void ExpectLooksLike(const Texture2D& picture, const std::string& name) {
        const std::filesystem::path path = REFERENCES / (name + ".png");
        // Only the presence of the variable counts, so even a value of 0 switches writing on. The
        // test then returns without comparing anything.
        if (std::getenv(WRITE_REFERENCES)) {
            std::filesystem::create_directories(REFERENCES);
            const auto png = picture.EncodeToPNG();
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            std::cout << "wrote " << path << "\n";
            return;
        }
        auto reference = Texture2D::LoadFromFile(path);
        ASSERT_NE(reference, nullptr) << "no reference " << path << " (write it with " << WRITE_REFERENCES << "=1)";
        // Both sizes must match before the loop, because it uses the picture's coordinates to
        // index the reference too.
        ASSERT_EQ(reference->width(), picture.width()) << name;
        ASSERT_EQ(reference->height(), picture.height()) << name;
        int differing = 0, worst = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const Color32 a = At(picture, x, y), b = At(*reference, x, y);
                // The worst channel decides, alpha included: (10, 20, 30) against (10, 27, 30)
                // gives 7.
                const int d =
                    std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
                if (d <= TOLERANCE) continue;
                // Differences are counted and the first place remembered, so a bad picture gives
                // one message instead of one for each pixel.
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
                worst = std::max(worst, d);
            }
        }
        EXPECT_EQ(differing, 0) << name << ": " << differing << " pixels differ by up to " << worst << ", first at ("
                                << firstX << ", " << firstY << ")";
    }
};

TEST_F(CanvasRendererTest, ColouredSquaresBlendInDrawOrderWithGroupAlpha) {
    SetScreen(48, 32);
    MakeImage("Red", {4, 4}, {24, 24}, {0.9f, 0.2f, 0.1f, 1});
    Image* blue = MakeImage("Blue", {16, 8}, {24, 16}, {0.1f, 0.3f, 1, 1});
    blue->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto picture = CanvasRenderer::RenderScreen();
    // 0.9, 0.2 and 0.1 times 255 are 229.5, 51 and 25.5, which round to these values.
    ExpectPixel(*picture, 6, 6, {230, 51, 26, 255}, "red alone");
    // Half of each colour is added: red 0.5 * 25.5 + 0.5 * 229.5 = 127.5, green 38.25 + 25.5 =
    // 63.75, blue 127.5 + 12.75 = 140.25. Drawn in the other order, the red square would hide the
    // blue one here.
    ExpectPixel(*picture, 20, 12, {128, 64, 140, 255}, "half blue over red");
    ExpectPixel(*picture, 36, 12, {13, 38, 128, 255}, "half blue over black");
    ExpectPixel(*picture, 2, 30, {0, 0, 0, 255}, "background");
    // The square starts at 4 and is 24 wide, so it covers columns 4 to 27 and column 28 is already
    // background.
    EXPECT_EQ(At(*picture, 27, 4).r, 230) << "the square's last column";
    EXPECT_EQ(At(*picture, 28, 4).r, 0) << "and no further";
    ExpectLooksLike(*picture, "coloured-square");
}

// A white ring with soft edges, as an artist would draw a progress ring.
std::unique_ptr<Texture2D> RingTexture(int size) {
    auto texture = std::make_unique<Texture2D>(size, size);
    // For size 64 the centre is 32, the outer radius 31 and the inner radius 19.2. The outer edge
    // stays one pixel inside the texture, which leaves room for its soft rim.
    const float c = static_cast<float>(size) / 2, outer = c - 1, inner = c * 0.6f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
            // The smaller distance to the two edges, plus a half, is the alpha. A pixel centre
            // right on an edge gets 0.5, one half a pixel inside gets 1 and one half a pixel
            // outside gets 0.
            const float a = std::clamp(std::min(outer - d, d - inner) + 0.5f, 0.0f, 1.0f);
            texture->SetPixel(x, y, {1, 1, 1, a});
        }
    }
    texture->Apply();
    return texture;
}

TEST_F(CanvasRendererTest, RadialFillDrawsPartOfARing) {
    SetScreen(64, 64);
    // The sprite and the image are given plain pointers, so texture and sprite must both live
    // until the picture is drawn.
    auto texture = RingTexture(64);
    auto sprite = Sprite::Create(texture.get(), {0, 0, 64, 64});
    Image* ring = MakeImage("Ring", {4, 4}, {56, 56}, {0.2f, 0.8f, 0.3f, 1});
    ring->SetSprite(sprite.get());
    ring->SetType(Image::Type::Filled);
    ring->SetFillMethod(Image::FillMethod::Radial360);
    ring->SetFillOrigin(2);  // from the top
    // 0.625 of a turn is 225 degrees. Clockwise from the top that passes the right at 90 and the
    // bottom at 180 but stops short of the left at 270, which the probes below check.
    ring->SetFillAmount(0.625f);
    auto picture = CanvasRenderer::RenderScreen();
    ExpectPixel(*picture, 32, 32, {0, 0, 0, 255}, "the hole");
    // Drawn at 56 pixels instead of 64, the ring runs from radius 16.8 to about 27. This pixel
    // lies 24.5 from the centre and so falls inside the band.
    ExpectPixel(*picture, 56, 32, {51, 204, 77, 255}, "right: filled clockwise from the top");
    ExpectPixel(*picture, 32, 8, {51, 204, 77, 255}, "bottom: filled");
    ExpectPixel(*picture, 8, 32, {0, 0, 0, 255}, "left: not reached");
    ExpectLooksLike(*picture, "filled-ring");
}

TEST_F(CanvasRendererTest, SlicedSkewedAndRawImages) {
    SetScreen(64, 64);
    // A 16x16 sprite: a white 4-pixel border around a grey middle.
    Texture2D frame(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool border = x < 4 || y < 4 || x >= 12 || y >= 12;
            frame.SetPixel(x, y, border ? Color{1, 1, 1, 1} : Color{0.5f, 0.5f, 0.5f, 1});
        }
    }
    auto sliced = Sprite::Create(&frame, {0, 0, 16, 16}, {0.5f, 0.5f}, 100, {4, 4, 4, 4});
    // The 4-pixel borders keep their size while the middle stretches: across the 40 pixels, 0 to 3
    // are white, 4 to 35 grey and 36 to 39 white.
    Image* panel = MakeImage("Panel", {0, 0}, {40, 24}, Color::white());
    panel->SetSprite(sliced.get());
    panel->SetType(Image::Type::Sliced);
    auto* skew =
        MakeRect("Skew", {0, 0}, {0, 0}, {0, 40}, {20, 20}, {0, 0})->gameObject()->AddComponent<CornerSkewImage>();
    skew->SetColor({1, 0, 0, 1});
    Texture2D two(2, 1);
    two.SetPixel(0, 0, {0, 0, 1, 1});
    two.SetPixel(1, 0, {0, 1, 0, 1});
    auto* raw = MakeRect("Raw", {0, 0}, {0, 0}, {44, 0}, {20, 20}, {0, 0})->gameObject()->AddComponent<RawImage>();
    raw->SetTexture(&two);
    // The rectangle is in fractions of the texture: from 0.5 over a width of 0.5 is the second of
    // the two pixels.
    raw->SetUvRect({0.5f, 0, 0.5f, 1});  // the green half only

    auto picture = CanvasRenderer::RenderScreen();
    ExpectPixel(*picture, 1, 12, {255, 255, 255, 255}, "left border keeps its width");
    ExpectPixel(*picture, 10, 12, {128, 128, 128, 255}, "middle stretches");
    ExpectPixel(*picture, 38, 12, {255, 255, 255, 255}, "right border");
    // The right edge now runs from (20, 40) to (40, 60). At row 58 it is near x = 38, so 34 is
    // inside; at row 42 it is near x = 22, so 34 is outside.
    ExpectPixel(*picture, 34, 58, {255, 0, 0, 255}, "the moved corner widens the top");
    ExpectPixel(*picture, 34, 42, {0, 0, 0, 255}, "the bottom stays narrow");
    ExpectPixel(*picture, 54, 10, {0, 255, 0, 255}, "the raw image's shown part");
}

TEST_F(CanvasRendererTest, TextInTwoFontsAlignedAndColoured) {
    // The roots must be set before the loads, which name their files by project path.
    AssetDatabase::SetRoots(testing_support::GameAssetRoots());
    Font* latin = AssetDatabase::Load<Font>("Assets/ResourcesBundle/Fonts/CurrentFont.ttf");
    Font* hindi = AssetDatabase::Load<Font>("Assets/ResourcesBundle/Fonts/Hindi.ttf");
    ASSERT_TRUE(latin && latin->isLoaded() && hindi && hindi->isLoaded()) << "the fonts are copied at build time";
    SetScreen(160, 64);
    auto* top = MakeRect("Latin", {0, 0}, {0, 0}, {0, 32}, {160, 32}, {0, 0})->gameObject()->AddComponent<Text>();
    top->SetFont(latin);
    top->SetFontSize(20);
    top->SetAlignment(TextAnchor::MiddleCenter);
    // The tag is markup: it colours "moor" and is not drawn as text itself.
    top->SetText("Tall<color=#FFCC00>moor</color> 12");
    auto* bottom = MakeRect("Hindi", {0, 0}, {0, 0}, {0, 0}, {160, 32}, {0, 0})->gameObject()->AddComponent<Text>();
    bottom->SetFont(hindi);
    bottom->SetFontSize(20);
    bottom->SetAlignment(TextAnchor::MiddleLeft);
    bottom->SetColor({0.6f, 0.9f, 1, 1});
    // The vowel sign in second place is stored after its consonant but drawn to the left of it, so
    // the letters have to be shaped and not just placed in order. The reference picture is what
    // checks this.
    bottom->SetText("\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80");  // हिन्दी
    auto picture = CanvasRenderer::RenderScreen();

    auto inkIn = [&](int x0, int x1, int y0, int y1) {
        int ink = 0;
        for (int y = y0; y < y1; ++y) {
            // Each comparison adds 0 or 1. Green is strong in both set colours, 204 in #FFCC00 and
            // about 230 in the Hindi line, so one channel is enough to find the ink.
            for (int x = x0; x < x1; ++x) ink += At(*picture, x, y).g > 100;
        }
        return ink;
    };
    EXPECT_GT(inkIn(20, 140, 32, 64), 50) << "the Latin line is drawn";
    EXPECT_EQ(inkIn(0, 16, 32, 64), 0) << "centred: nothing at the left edge";
    EXPECT_GT(inkIn(0, 60, 0, 32), 50) << "the Hindi line sits at the left";
    EXPECT_EQ(inkIn(100, 160, 0, 32), 0);
    ExpectLooksLike(*picture, "text-two-fonts");
}

// A viewport (8..32 x 8..24) cuts a red image larger than itself; a mask inside it
// (24..44 x 8..16) cuts a green one to the overlap of both.
TEST_F(CanvasRendererTest, RectMasksCutWhatIsUnderThem) {
    SetScreen(48, 32);
    RectTransform* viewport = MakeRect("Viewport", {0, 0}, {0, 0}, {8, 8}, {24, 16}, {0, 0});
    auto* outer = viewport->gameObject()->AddComponent<RectMask2D>();
    // Relative to the viewport at (8, 8), this covers 4 to 43 across and 4 to 33 up, so it reaches
    // past the viewport on all four sides.
    MakeImage("Red", {-4, -4}, {40, 30}, {1, 0, 0, 1}, viewport);
    RectTransform* inner = MakeRect("Inner", {0, 0}, {0, 0}, {16, 0}, {20, 8}, {0, 0}, viewport);
    auto* innerMask = inner->gameObject()->AddComponent<RectMask2D>();
    // Starts at (-6, -22) on the screen and is 100 wide and high, so without masks it covers the
    // whole screen. Wherever green is absent, a mask must have cut it.
    MakeImage("Green", {-30, -30}, {100, 100}, {0, 1, 0, 1}, inner);
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255};
    struct Probe {
        int x, y;
        Color32 want;
        const char* what;
    };
    // Renders anew on each call, so a mask switched off just before is taken into account. The
    // stage name goes into each message, because the same pixel is probed in more than one stage.
    auto expect = [&](const std::string& stage, std::initializer_list<Probe> probes) {
        auto picture = CanvasRenderer::RenderScreen();
        for (const Probe& p : probes) ExpectPixel(*picture, p.x, p.y, p.want, stage + ": " + p.what);
        return picture;
    };
    // The probes come in pairs on both sides of an edge. The viewport spans 8 to 32 with the end
    // excluded, so column 31 is drawn and column 32 is not.
    auto picture = expect("both masks", {
                                            {8, 8, red, "the viewport's lower-left pixel"},
                                            {7, 8, black, "left of the viewport"},
                                            {8, 7, black, "below the viewport"},
                                            {31, 23, red, "the viewport's upper-right pixel"},
                                            {32, 23, black, "right of the viewport"},
                                            {31, 24, black, "above the viewport"},
                                            {24, 8, green, "the overlap's lower-left pixel"},
                                            {31, 15, green, "the overlap's upper-right pixel"},
                                            {23, 8, red, "left of the inner mask"},
                                            {24, 16, red, "above the inner mask"},
                                            {32, 8, black, "in the inner mask, outside the viewport"},
                                        });
    ExpectLooksLike(*picture, "masked-squares");
    // The inner mask stays on and now cuts by its own rectangle alone, 24 to 43 across and 8 to 15
    // up.
    outer->SetEnabled(false);
    expect("the viewport's mask off", {
                                          {4, 4, red, "the red image's own corner"},
                                          {40, 30, red, "up to the screen's edge"},
                                          {40, 8, green, "the inner mask alone"},
                                          {40, 20, red, "outside the viewport, above the inner mask"},
                                          {44, 8, black, "right of both images"},
                                      });
    innerMask->SetEnabled(false);
    expect("both off", {{0, 0, green, "the green image covers the screen"}, {47, 31, green, "to the far corner"}});

    // Glyphs are cut as well: a line of text whose right half is masked away.
    AssetDatabase::SetRoots(testing_support::GameAssetRoots());
    Font* latin = AssetDatabase::Load<Font>("Assets/ResourcesBundle/Fonts/CurrentFont.ttf");
    ASSERT_TRUE(latin && latin->isLoaded()) << "the fonts are copied at build time";
    // Takes the masks and both images away at once, so they cannot colour the next picture. The
    // pointers to them must not be used from here on.
    DestroyImmediate(viewport->gameObject());
    RectTransform* half = MakeRect("Half", {0, 0}, {0, 0}, {0, 0}, {24, 32}, {0, 0});
    half->gameObject()->AddComponent<RectMask2D>();
    // The text box is twice as wide as its masked parent and centred at x = 24, so the cut runs
    // through the middle of the line.
    auto* text = MakeRect("Text", {0, 0}, {0, 0}, {0, 0}, {48, 32}, {0, 0}, half)->gameObject()->AddComponent<Text>();
    text->SetFont(latin);
    text->SetFontSize(14);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText("WWWW");
    auto lines = CanvasRenderer::RenderScreen();
    int left = 0, right = 0;
    for (int y = 0; y < 32; ++y) {
        // The condition picks the counter to add to: columns below 24 go to left, the others to
        // right.
        for (int x = 0; x < 48; ++x) (x < 24 ? left : right) += At(*lines, x, y).r > 100;
    }
    EXPECT_GT(left, 10) << "the left half of the text is drawn";
    EXPECT_EQ(right, 0) << "the right half is cut";
}

TEST_F(CanvasRendererTest, TheScreenIsDrawnOncePerFrameWhenRead) {
    SetScreen(16, 16);
    Image* image = MakeImage("Square", {0, 0}, {16, 16}, {1, 0, 0, 1});
    const Texture2D& first = ScreenBuffer::Frame();
    EXPECT_EQ(At(first, 8, 8).r, 255);
    // Remembering the texture's update count lets the next check notice a redraw even if the
    // pixels came out the same.
    const auto drawn = first.updateCount();
    image->SetColor({0, 1, 0, 1});
    EXPECT_EQ(ScreenBuffer::Frame().updateCount(), drawn) << "read again in the same frame: not drawn again";
    Frames(1);
    EXPECT_EQ(At(ScreenBuffer::Frame(), 8, 8).g, 255) << "a new frame draws the change";
    image->SetColor({0, 0, 1, 1});
    // Draws at once although no new frame has begun, so the blue shows without another call to
    // Frames.
    ScreenBuffer::Render();
    EXPECT_EQ(At(ScreenBuffer::Frame(), 8, 8).b, 255) << "an explicit render";
}

// Only pixels of the screen are read, in whole pixels; what lands outside the texture is dropped.
TEST_F(CanvasRendererTest, ReadPixelsIsClampedToTheScreenAndTheTexture) {
    SetScreen(16, 16);
    MakeImage("Square", {0, 0}, {16, 16}, {1, 0, 0, 1});
    // Coordinates are cut toward zero: -4.2 becomes -4, which leaves 4 columns of 8 rows, 32
    // pixels. From (12, 12) only 4 by 4 are on the screen, so 16. With destX 4, half of the 8
    // columns fall off the texture without a warning; only a source outside the screen warns. A
    // NaN or a width of 1e30 copies nothing at all.
    const struct {
        Rect source;
        int destX;
        int redPixels;
        size_t warnings;
    } cases[] = {
        {{0, 0, 8, 8}, 0, 64, 0},      {{-4.2f, 0, 8, 8}, 0, 32, 1},  // left half off the screen
        {{12, 12, 8, 8.9f}, 0, 16, 1},                                // past the upper-right corner, height truncated
        {{0, 0, 8, 8}, 4, 32, 0},                                     // half of it past the texture's right edge
        {{100, 100, 8, 8}, 0, 0, 1},   {{NAN, 0, 8, 8}, 0, 0, 1},    {{0, 0, 1e30f, 8}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.source.x << ", " << c.source.y << ", " << c.source.width << ", "
                                          << c.source.height << " at " << c.destX);
        // Clears the messages of the previous case, so the count below belongs to this one.
        log.Clear();
        Texture2D texture(8, 8, TextureFormat::RGB24);
        texture.ReadPixels(c.source, c.destX, 0);
        texture.Apply();
        int red = 0;
        // Pixels that ReadPixels leaves alone must not have a red of 255 already, as the cases
        // that expect 0 depend on it.
        for (const Color32& p : texture.GetPixels32()) red += p.r == 255;
        EXPECT_EQ(red, c.redPixels);
        EXPECT_EQ(log.Count(LogType::Warning), c.warnings);
        EXPECT_EQ(texture.GetPixels32()[0].a, 255) << "RGB textures stay opaque";
    }
}

}  // namespace
}  // namespace engine::testing
