#pragma once
// A TrueType or OpenType font for measuring, shaping and drawing text, read with FreeType
// and shaped with HarfBuzz (scripts such as Devanagari and Thai need their glyphs
// reordered and combined). Sizes are in pixels per em. A collection (.ttc) gives its first
// face. A font that cannot be read gives one warning and then measures every text as
// empty; a readable font with broken tables gives one warning and reads as much as is safe.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// One glyph of a shaped text, in visual order. `cluster` is the byte offset in the text of
// the first character the glyph stands for; distances are in pixels at the shaped size.
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0;
    float xAdvance = 0;
    float xOffset = 0;
    float yOffset = 0;
};

// A glyph's coverage as drawn: 8-bit alpha, top row first; `left` and `top` place its
// upper-left corner relative to the pen on the baseline (y up).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

class Font : public Asset {
    ENGINE_OBJECT(Font, Asset)
public:
    Font();
    ~Font() override;

    // Always a font; an unreadable one is empty (isLoaded false) after one warning.
    static std::unique_ptr<Font> LoadFromBytes(std::span<const std::uint8_t> bytes, std::string name = {});
    static std::unique_ptr<Font> LoadFromFile(const std::filesystem::path& path);
    // Replaces the font data; false (one warning, empty font) when it is not a font.
    bool Load(std::span<const std::uint8_t> bytes);

    bool isLoaded() const;
    bool HasCharacter(char32_t codepoint) const;
    // Horizontal advance of one character at `size`; missing characters advance like the
    // font's placeholder glyph.
    float GetCharacterAdvance(char32_t codepoint, float size) const;
    // Above the baseline (positive) and below it (negative).
    float GetAscent(float size) const;
    float GetDescent(float size) const;
    // Baseline to baseline: ascent − descent + line gap.
    float GetLineHeight(float size) const;
    // Width of one line of plain UTF-8 text, shaped.
    float MeasureString(std::string_view text, float size) const;

    // The glyphs of one run of UTF-8 text in one size, direction and script guessed from
    // the text; empty without a loaded font.
    std::vector<ShapedGlyph> Shape(std::string_view text, float size) const;
    // The glyph drawn at a whole pixel size, cached; empty for a glyph with no outline or
    // one that cannot be drawn. Bold and italic are made from the regular outline.
    const GlyphBitmap& RenderGlyph(std::uint32_t glyph, int pixelSize, bool bold = false, bool italic = false) const;

    // The font file as loaded.
    const std::vector<std::uint8_t>& data() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
