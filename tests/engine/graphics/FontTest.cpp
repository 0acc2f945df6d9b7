/*
 * Loads font files and checks shaping, measuring and drawing with them. Text goes through Shape,
 * which gives glyph numbers, and RenderGlyph turns each number into a coverage bitmap;
 * MeasureString gives the width of the same text. One test uses damaged fonts from the source
 * tree, while the others need fonts installed on the system and are skipped where those are
 * absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/graphics/Font.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {
namespace {

const std::filesystem::path FIXTURES = std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/fonts";

class FontTest : public UITest {
protected:
    // Gives null for a font that isn't installed and leaves the skip to the test, because
    // GTEST_SKIP returns only from the function it stands in. A file that exists but doesn't load
    // is a failure, not a skip.
    std::unique_ptr<Font> Packaged(const std::filesystem::path& path) {
        if (!std::filesystem::exists(path)) return nullptr;
        auto font = Font::LoadFromFile(path);
        EXPECT_TRUE(font->isLoaded()) << path;
        return font;
    }
};

// Copies of a packaged font with broken tables (scripts/corrupt-font): each warns once,
// stays usable and never reads outside its data (the sanitizer build checks the last).
TEST_F(FontTest, BrokenTablesWarnAndMeasureSafely) {
    const struct {
        const char* file;
        const char* warning;
    } cases[] = {
        {"bad-cmap-offsets.ttf", "character maps point outside their table and are skipped"},
        {"bad-hmtx-count.ttf", "missing advances read as zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each font, so the count of one below belongs to this file alone.
        log.Clear();
        auto font = Font::LoadFromFile(FIXTURES / c.file);
        ASSERT_TRUE(font->isLoaded());
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains(c.warning));
        // Latin, Thai and digits together make the character map answer for separate ranges.
        const std::string sample = "Hello ภาษาไทย 123";
        // Zero is allowed, since missing advances read as zero; only a negative width is ruled
        // out.
        EXPECT_GE(font->MeasureString(sample, 20), 0.0f);
        for (const ShapedGlyph& g : font->Shape(sample, 20)) {
            const GlyphBitmap& bitmap = font->RenderGlyph(g.glyph, 20);
            // Coverage holds one byte per pixel with no padding between rows. The equality also
            // holds for an empty glyph, with 0 on both sides.
            EXPECT_EQ(bitmap.coverage.size(), static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height));
        }
        // 70000 lies beyond the 16-bit glyph numbers of a TrueType font, and the last value is the
        // largest the type can hold. The bitmaps are dropped: the calls only have to return.
        for (std::uint32_t glyph : {0u, 1u, 70000u, 0xFFFFFFFFu}) (void)font->RenderGlyph(glyph, 24, true, true);
        EXPECT_GT(font->GetLineHeight(20), 0);
        auto* text = MakeRect("T", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 50})->gameObject()->AddComponent<Text>();
        text->SetFont(font.get());
        text->SetText(sample);
        EXPECT_GE(text->preferredWidth(), 0.0f);
        // The same font used through the Text component must still give at least one line, even if
        // its widths come out as zero.
        EXPECT_GT(text->GenerateLines().size(), 0u);
        EXPECT_EQ(log.Count(LogType::Warning), 1u) << "measuring adds no warnings";
    }
}

TEST_F(FontTest, ACollectionReadsItsFirstFace) {
    auto font = Packaged("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    if (!font) GTEST_SKIP() << "wqy-microhei.ttc not installed";
    EXPECT_TRUE(font->HasCharacter(U'你'));
    // Two ideographs of about one em each come to nearly 40 at size 20, so 30 leaves room for
    // differences between fonts.
    EXPECT_GT(font->MeasureString("你好", 20), 30);
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
}

// Devanagari needs shaping: the short i sign is written after its consonant but drawn
// before it, and a conjunct fuses letters into fewer glyphs.
TEST_F(FontTest, ShapingReordersAndJoinsDevanagari) {
    auto font = Packaged("/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf");
    if (!font) GTEST_SKIP() << "Lohit-Devanagari.ttf not installed";
    const std::string ki = "\xE0\xA4\x95\xE0\xA4\xBF";  // क + ि
    const auto glyphs = font->Shape(ki, 20);
    ASSERT_EQ(glyphs.size(), 2u);
    // Glyphs come in drawing order, so the consonant is found second by comparing with the glyph
    // it gets when shaped alone. The vowel sign in front carries cluster 0, the start of the text,
    // which ties the reordered pair together.
    EXPECT_EQ(glyphs[1].glyph, font->Shape("\xE0\xA4\x95", 20)[0].glyph) << "the consonant comes second";
    EXPECT_EQ(glyphs[0].cluster, 0u) << "one cluster";
    const std::string ksha = "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7";  // क + ् + ष
    EXPECT_EQ(font->Shape(ksha, 20).size(), 1u) << "one conjunct glyph";
    // Width grows in proportion to the size. Advances rounded to whole pixels at each size would
    // break this.
    EXPECT_NEAR(font->MeasureString(ki, 40), 2 * font->MeasureString(ki, 20), 1e-3f);
}

TEST_F(FontTest, GlyphsDrawAtTheirPixelSize) {
    auto font = Packaged("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!font) GTEST_SKIP() << "DejaVuSans.ttf not installed";
    const auto shaped = font->Shape("H", 40);
    ASSERT_EQ(shaped.size(), 1u);
    const GlyphBitmap& h = font->RenderGlyph(shaped[0].glyph, 40);
    // A capital is about 0.73 of the size high: 0.73 * 40 = 29.2 pixels, with 2 allowed for
    // rounding at the edges.
    EXPECT_NEAR(h.height, 0.73 * 40, 2) << "cap height";
    EXPECT_GT(h.top, 25);
    EXPECT_EQ(h.coverage.size(), static_cast<size_t>(h.width * h.height));
    EXPECT_EQ(*std::max_element(h.coverage.begin(), h.coverage.end()), 255);
    // h is a reference from an earlier call and is read again after this one, so rendering another
    // glyph must not move or drop a bitmap already handed out.
    EXPECT_GT(font->RenderGlyph(shaped[0].glyph, 40, true).width, h.width) << "bold is wider";
    EXPECT_TRUE(font->RenderGlyph(font->Shape(" ", 40)[0].glyph, 40).coverage.empty()) << "a space has no outline";
}

}  // namespace
}  // namespace engine::testing
