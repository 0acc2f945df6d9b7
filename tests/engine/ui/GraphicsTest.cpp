/*
 * Checks what images and texts measure, the meshes they produce, and the textures, sprites and
 * fonts behind them. Graphics are placed on the fixture's canvas, given a sprite, texture or font,
 * and then asked for a mesh, lines or a preferred size without drawing anything. The tests own
 * those assets and hand the components raw pointers. Tests that need real glyph metrics use a
 * second fixture that skips them when the system font is absent. Bad input is expected to give
 * empty results and a log entry, not a crash.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {
namespace {

// Moves its upper-right corner, as a skewed image would.
class SkewedImage : public Image {
    ENGINE_OBJECT(SkewedImage, Image)
protected:
    // In a plain quad vertex 0 is the lower-left corner and vertex 2 the upper-right one, so
    // moving index 2 alone skews the image.
    void ModifyMesh(std::vector<UIVertex>& vertices) override { vertices[2].position += Vector3{10, 0, 0}; }
};
ENGINE_REGISTER(SkewedImage, "Test.SkewedImage")

class GraphicsTest : public UITest {
protected:
    // Both anchors sit at the centre of the parent, so the size given is the size of the rectangle
    // whatever the screen measures.
    Image* MakeImage(const std::string& name, Vector2 size) {
        return MakeRect(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size)->gameObject()->AddComponent<Image>();
    }
};

TEST_F(GraphicsTest, ImageFillAmountStaysInRange) {
    Image* image = MakeImage("Bar", {100, 20});
    // NAN reads back as 0, like a value below the range.
    const struct { float set, read; } cases[] = {{0.3f, 0.3f}, {1.5f, 1}, {-1, 0}, {NAN, 0}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.read) << "set " << c.set;
    }
}

TEST_F(GraphicsTest, NativeSizeComesFromTheSpritesPixels) {
    Texture2D texture(128, 64);
    auto wide = Sprite::Create(&texture, {0, 0, 64, 32});
    // The same 64 x 32 pixels as the other sprite but at 200 pixels per unit, which gives 64 * 100
    // / 200 = 32 by 16.
    auto dense = Sprite::Create(&texture, {0, 0, 64, 32}, {0.5f, 0.5f}, 200);
    // The rectangle starts stretched over its parent. SetNativeSize has to bring the anchors
    // together first, since a size delta is added to the stretched size while they are apart.
    RectTransform* rt = MakeRect("Icon", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetNativeSize();
    ExpectNear(rt->rect().size(), {1080, 1920}, "no sprite: unchanged");
    image->SetSprite(wide.get());
    image->SetNativeSize();
    ExpectNear(rt->anchorMax(), rt->anchorMin(), "anchors collapsed");
    ExpectNear(rt->rect().size(), {64, 32}, "sprite pixels");
    image->SetSprite(dense.get());
    image->SetNativeSize();
    ExpectNear(rt->rect().size(), {32, 16}, "at 200 pixels per unit");
    image->SetSprite(wide.get());
    // The image still refers to this sprite when it is destroyed. It must notice that and measure
    // as empty rather than read freed memory.
    wide.reset();
    EXPECT_EQ(image->sprite(), nullptr) << "a destroyed sprite reads as none";
    EXPECT_EQ(image->preferredWidth(), 0);
}

TEST_F(GraphicsTest, MeshesAndTheirHook) {
    Texture2D texture(100, 100);
    // The last argument gives a border of 10 on each side; this is what splits the sliced mesh
    // into corners, edges and a middle.
    auto sprite = Sprite::Create(&texture, {0, 0, 100, 100}, {0.5f, 0.5f}, 100, {10, 10, 10, 10});
    auto* image = MakeImage("Img", {200, 100})->gameObject()->AddComponent<SkewedImage>();
    image->SetSprite(sprite.get());
    UIMesh mesh = image->GenerateMesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    ExpectNear(mesh.vertices[0].position, {-100, -50, 0}, "lower left");
    ExpectNear(mesh.vertices[2].position, {110, 50, 0}, "upper right moved by the hook");

    image->SetType(Image::Type::Sliced);
    // Nine quads of four vertices make 36; leaving out the middle quad takes away four.
    EXPECT_EQ(image->GenerateMesh().vertices.size(), 36u) << "nine quads";
    image->SetFillCenter(false);
    EXPECT_EQ(image->GenerateMesh().vertices.size(), 32u) << "without the middle";

    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    // For a horizontal fill, origin 1 is the right edge.
    image->SetFillOrigin(1);
    image->SetFillAmount(0.25f);
    mesh = image->GenerateMesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // The image runs from x = -100 to 100, so a quarter of its 200 units filled from the right
    // starts at 100 - 50 = 50. The texture is cut at the same place, 1 - 0.25 = 0.75, so the
    // picture is cropped and not squeezed.
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, 50) << "a quarter from the right";
    EXPECT_FLOAT_EQ(mesh.vertices[0].uv.x, 0.75f);

    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillAmount(0.5f);
    mesh = image->GenerateMesh();
    // A radial mesh is checked by its extent, not by its vertex order or count. The limits start
    // far outside the image so that the first vertex replaces both.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : mesh.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_FLOAT_EQ(minX, -100) << "half a turn clockwise from the bottom fills the left half";
    EXPECT_NEAR(maxX, 0, 1e-4f) << "up to the vertical centre line";
    // Nothing filled means no vertices at all, not quads of zero width.
    image->SetFillAmount(0);
    EXPECT_TRUE(image->GenerateMesh().vertices.empty());
}

TEST_F(GraphicsTest, AlphaThresholdLetsHitsThroughClearPixels) {
    Texture2D texture(2, 1);
    texture.SetPixel(0, 0, {1, 1, 1, 0});
    texture.SetPixel(1, 0, {1, 1, 1, 1});
    auto sprite = Sprite::Create(&texture, {0, 0, 2, 1});
    // The image is centred at x = 540 and covers 440 to 640. The point at 500 falls on the left,
    // clear pixel and the one at 580 on the right, opaque pixel.
    Image* image = MakeImage("Half", {200, 100});
    image->SetSprite(sprite.get());
    auto hit = [](Vector2 p) { return !GraphicRaycaster::RaycastAll(p).empty(); };
    EXPECT_TRUE(hit({500, 960})) << "no threshold: the whole rectangle";
    image->SetAlphaHitTestMinimumThreshold(0.5f);
    EXPECT_FALSE(hit({500, 960})) << "clear half";
    EXPECT_TRUE(hit({580, 960})) << "opaque half";
    // The alpha cannot be looked up any more, so the threshold is passed over and the rectangle
    // counts as solid.
    texture.SetReadable(false);
    EXPECT_TRUE(hit({500, 960})) << "an unreadable texture takes hits everywhere";
}

TEST_F(GraphicsTest, TexturePngRoundTrip) {
    // RGB24 has no alpha channel, so the alpha written below is lost before encoding. Comparing
    // with the original's GetPixels32 and not with the input values keeps the check valid for both
    // formats.
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        SCOPED_TRACE(static_cast<int>(format));
        Texture2D original(3, 2, format);
        for (int y = 0; y < 2; ++y) {
            // Red changes by column and green by row, so a swapped axis or a mirrored image would
            // show up in the comparison.
            for (int x = 0; x < 3; ++x) original.SetPixel(x, y, {x / 2.0f, y * 1.0f, 0.2f, 0.4f + 0.1f * x});
        }
        original.Apply();
        const std::vector<std::uint8_t> png = original.EncodeToPNG();
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(png[1], 'P');
        // The copy starts with no size or format given; LoadImage has to take both from the PNG
        // data.
        Texture2D copy;
        ASSERT_TRUE(copy.LoadImage(png));
        EXPECT_EQ(copy.width(), 3);
        EXPECT_EQ(copy.height(), 2);
        EXPECT_EQ(copy.format(), format);
        EXPECT_EQ(copy.GetPixels32(), original.GetPixels32());
        EXPECT_FLOAT_EQ(copy.GetPixel(0, 1).g, 1) << "row 1 is the upper row";
    }
}

TEST_F(GraphicsTest, BadImagesAreRefusedSafely) {
    Texture2D texture(4, 4);
    EXPECT_FALSE(texture.LoadImage(std::string_view("not a png")));
    EXPECT_EQ(texture.width(), 4) << "unchanged";
    // Counted before the missing file is tried, so this is the warning of the failed decode alone.
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_EQ(Texture2D::LoadFromFile(DataDir() / "missing.png"), nullptr);
    // Sizes are clamped, not refused: the width drops to the maximum and the negative height
    // becomes 0.
    Texture2D huge(100000, -3);
    EXPECT_EQ(huge.width(), Texture2D::MAX_SIZE);
    EXPECT_EQ(huge.height(), 0);
    texture.SetReadable(false);
    EXPECT_TRUE(texture.EncodeToPNG().empty());
    // This second failed read must not log again; the count below covers both EncodeToPNG and
    // GetPixel.
    texture.GetPixel(0, 0);
    EXPECT_EQ(log.Count(LogType::Error), 1u) << "one error per unreadable texture";
}

TEST_F(GraphicsTest, RichTextMarkup) {
    // A tag with a value that cannot be read, such as color=zzz, stays visible, yet its closing
    // tag is still removed. Tag names ignore case, a closing tag without an opening one
    // disappears, and an unclosed tag is accepted.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"<color=#888888>grey</color> and <b>bold</b>", "grey and bold"},
        {"<size=40>big</size><i>it</i>", "bigit"},
        {"<COLOR=red>x</COLOR>", "x"},
        {"<color=zzz>x</color>", "<color=zzz>x"},
        {"a < b > c", "a < b > c"},
        {"</b>unopened", "unopened"},
        {"<b>unclosed", "unclosed"},
    };
    for (const auto& c : cases) EXPECT_EQ(RichText::Strip(c.text), c.shown) << c.text;
    // A percentage is taken from the base size: 150% of 20 is 30. The inner run keeps the colour
    // of the tag around it, with alpha 80 in hex, or 128 / 255 = 0.502.
    const auto runs = RichText::Parse("a<color=#FF000080><size=150%>b</size></color>", 20, Color::white());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[1].size, 30);
    EXPECT_NEAR(runs[1].color.a, 0.502f, 1e-3f);
    EXPECT_FLOAT_EQ(runs[1].color.r, 1);
}

class TextTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        const std::filesystem::path path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        // A skip in SetUp also keeps the test body from running, so the bodies can use the font
        // without a null check.
        if (!std::filesystem::exists(path)) GTEST_SKIP() << "DejaVuSans.ttf not installed";
        font = Font::LoadFromFile(path);
        ASSERT_TRUE(font->isLoaded());
    }
    // The default width of 300 leaves "Hello world" on one line at size 20; tests of wrapping pass
    // or set a smaller width.
    Text* MakeText(const std::string& s, float width = 300) {
        auto* text =
            MakeRect("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, 50})->gameObject()->AddComponent<Text>();
        text->SetFont(font.get());
        text->SetFontSize(20);
        text->SetText(s);
        return text;
    }
    std::unique_ptr<Font> font;
};

TEST_F(TextTest, PreferredSizesFromFontMetrics) {
    EXPECT_GT(font->GetCharacterAdvance('W', 20), font->GetCharacterAdvance('i', 20));
    // Advances scale in proportion to the font size, without rounding to whole pixels.
    EXPECT_NEAR(font->GetCharacterAdvance('A', 40), 2 * font->GetCharacterAdvance('A', 20), 1e-4f);
    const float hello = font->MeasureString("Hello world", 20);
    EXPECT_GT(hello, 80);
    Text* text = MakeText("Hello world");
    EXPECT_FLOAT_EQ(text->preferredWidth(), hello);
    const float line = font->GetLineHeight(20);
    EXPECT_FLOAT_EQ(text->preferredHeight(), line) << "fits in one line";

    text->SetText("Hello world\nHi");
    EXPECT_FLOAT_EQ(text->preferredWidth(), hello) << "the widest line";
    EXPECT_FLOAT_EQ(text->preferredHeight(), 2 * line);
    text->SetLineSpacing(1.5f);
    // Spacing stretches the step between lines but not the height of a single line: 1 + 1.5 = 2.5
    // line heights for two lines.
    EXPECT_FLOAT_EQ(text->preferredHeight(), 2.5f * line);
    text->SetLineSpacing(1);

    text->SetText("Hello world");
    // The text was measured above at more than 80 units, so a width of 60 forces a break.
    text->rectTransform()->SetSizeDelta({60, 50});
    const auto lines = text->GenerateLines();
    ASSERT_EQ(lines.size(), 2u) << "wraps at the space";
    // The space at the break is not counted in the line's width.
    EXPECT_FLOAT_EQ(lines[0].width, font->MeasureString("Hello", 20));
    EXPECT_FLOAT_EQ(text->preferredHeight(), 2 * line);
    EXPECT_FLOAT_EQ(text->preferredWidth(), hello) << "the preferred width never wraps";
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    EXPECT_FLOAT_EQ(text->preferredHeight(), line);

    text->SetText("<b>Hello</b> <size=40>w</size>orld");
    // The runs are measured at their own sizes and added up. The bold tag changes no width, since
    // "Hello " is expected at its regular measure.
    EXPECT_FLOAT_EQ(text->preferredWidth(),
                    font->MeasureString("Hello ", 20) + font->MeasureString("w", 40) + font->MeasureString("orld", 20));
    text->SetSupportRichText(false);
    EXPECT_GT(text->preferredWidth(), font->MeasureString("Hello world", 20)) << "tags count as text";
}

TEST_F(TextTest, CjkTextWrapsBetweenCharacters) {
    // The string has no spaces, so it can become several lines only if a break is allowed between
    // characters.
    Text* text = MakeText("你好世界你好世界", 50);
    const float glyph = font->GetCharacterAdvance(U'你', 20);
    const auto lines = text->GenerateLines();
    ASSERT_GE(lines.size(), 2u);
    for (const auto& l : lines) EXPECT_LE(l.width, 50 + 1e-3f);
    EXPECT_GT(glyph, 0) << "the placeholder glyph still advances";
}

TEST_F(TextTest, RichTextLabelMeasuresTheShownText) {
    auto* label =
        MakeRect("Rich", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 50})->gameObject()->AddComponent<RichTextLabel>();
    label->SetFont(font.get());
    label->SetFontSize(30);
    label->SetText("<color=#888888>Level</color> <b>12</b>");
    // The getter returns the markup as it was set; the tags are removed for display and measuring.
    EXPECT_EQ(label->text(), "<color=#888888>Level</color> <b>12</b>");
    EXPECT_EQ(label->GetParsedText(), "Level 12");
    EXPECT_FLOAT_EQ(label->preferredWidth(), font->MeasureString("Level 12", 30));
}

// Uses the base fixture, so it runs even where the system font is not installed.
TEST_F(GraphicsTest, UnreadableFontMeasuresAsEmpty) {
    const std::string junk = "definitely not a font, but long enough to look at";
    auto font = Font::LoadFromBytes(std::span(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()),
                                    "Assets/Fonts/Bad.ttf");
    EXPECT_FALSE(font->isLoaded());
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    // The font's name in the message comes from the path without its folder and extension.
    EXPECT_TRUE(log.Contains("Font 'Bad' is not a readable TrueType font"));
    EXPECT_EQ(font->GetLineHeight(20), 0);
    auto* text = MakeRect("T", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50})->gameObject()->AddComponent<Text>();
    text->SetFont(font.get());
    text->SetText("Hello");
    EXPECT_EQ(text->preferredWidth(), 0);
    EXPECT_EQ(text->preferredHeight(), 0);
    // A truncated real header must not send the reader outside the data.
    std::vector<std::uint8_t> header{0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 'h', 'h', 'e', 'a'};
    // The data stops after 16 bytes, right behind the tag name, so reading on for the rest of a
    // table entry would pass the end.
    EXPECT_FALSE(Font::LoadFromBytes(header)->isLoaded());
}

TEST_F(GraphicsTest, RawImageNativeSizeFromItsTexture) {
    Texture2D texture(300, 200);
    auto* raw = MakeRect("Raw", {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject()->AddComponent<RawImage>();
    raw->SetTexture(&texture);
    raw->SetUvRect({0, 0, 0.5f, 1});
    raw->SetNativeSize();
    // The UV rectangle shows half the width and the full height: 300 * 0.5 = 150 by 200 * 1 = 200.
    ExpectNear(raw->rectTransform()->rect().size(), {150, 200}, "the shown part");
    const UIMesh mesh = raw->GenerateMesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, 0.5f);
}

}  // namespace
}  // namespace engine::testing
