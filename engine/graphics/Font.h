#pragma once
// A TrueType font for measuring and laying out text. Sizes are in pixels per em. A font
// that cannot be read gives one warning and then measures every text as empty.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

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
    // Width of one line of plain UTF-8 text.
    float MeasureString(std::string_view text, float size) const;

    // The TrueType data, for drawing glyphs.
    const std::vector<std::uint8_t>& data() const;
    // Opaque stb_truetype font info (a stbtt_fontinfo), nullptr when not loaded.
    const void* nativeInfo() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
