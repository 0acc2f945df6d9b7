#pragma once
// Breaks a text into lines with the font's shaped advances (each run of one style shaped
// on its own): at line feeds, and, when wrapping, greedily at spaces or beside CJK
// characters (a word longer than the width breaks between characters). Spaces at a wrap
// are dropped. Lines are placed from x = 0; the caller aligns them.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;

struct TextGlyph {
    char32_t codepoint = 0;
    float x = 0;
    float advance = 0;
    float size = 0;
    Color color;
    bool bold = false;
    bool italic = false;
};

struct TextLine {
    std::vector<TextGlyph> glyphs;
    float width = 0;   // without spaces left at a wrap
    float height = 0;  // the font's line height at the line's largest size
};

struct TextSettings {
    const Font* font = nullptr;
    float fontSize = 14;
    Color color = Color::white();
    float lineSpacing = 1;
    bool richText = true;
    bool wrap = false;
    float wrapWidth = 0;
};

class TextLayout {
public:
    // At least one line, even for an empty text. Without a loaded font every size is 0.
    static std::vector<TextLine> Lines(std::string_view text, const TextSettings& settings);
    static float Width(const std::vector<TextLine>& lines);
    // Every line but the last advances by its height times the line spacing.
    static float Height(const std::vector<TextLine>& lines, float lineSpacing);
};

}  // namespace engine
