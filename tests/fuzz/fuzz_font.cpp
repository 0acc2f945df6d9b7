// A font file of any bytes, loaded as the asset database loads a ".ttf" (FreeType reads it,
// HarfBuzz shapes with it), then asked for metrics, measured, shaped and drawn in Latin,
// Devanagari and Thai. A font that cannot be read is empty; nothing crashes, and every
// number it answers is finite.
#include <cmath>
#include <span>
#include <string_view>

#include "engine/graphics/Font.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr std::string_view
    TEXTS[] =
        {
            "Tallmoor 0123 fi ffl AV",
            "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80 \xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7",  // हिंदी क्ष
            "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5 "
            "\xE0\xB8\x81\xE0\xB9\x8A\xE0\xB8\xB4",  // สวัสดี ก๊ิ
};

void Finite(float v, const char* what) { fuzz::Expect(std::isfinite(v), what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto font = engine::Font::LoadFromBytes(std::span<const std::uint8_t>(data, size), "Fuzz.ttf");
    fuzz::Expect(font != nullptr, "no font object");
    Finite(font->GetAscent(24), "ascent");
    Finite(font->GetDescent(24), "descent");
    Finite(font->GetLineHeight(24), "line height");
    for (char32_t c : {U'A', U'\u0915', U'\u0E01', U'\uFFFD'}) {
        font->HasCharacter(c);
        Finite(font->GetCharacterAdvance(c, 24), "advance");
    }
    for (std::string_view text : TEXTS) {
        Finite(font->MeasureString(text, 24), "width");
        const auto glyphs = font->Shape(text, 24);
        if (!font->isLoaded()) fuzz::Expect(glyphs.empty(), "an empty font shaped glyphs");
        int drawn = 0;
        for (const auto& glyph : glyphs) {
            Finite(glyph.xAdvance, "glyph advance");
            Finite(glyph.xOffset, "glyph offset");
            Finite(glyph.yOffset, "glyph offset");
            fuzz::Expect(glyph.cluster <= text.size(), "a cluster beyond the text");
            if (drawn++ >= 8) continue;
            const bool styled = (drawn & 1) != 0;
            const auto& bitmap = font->RenderGlyph(glyph.glyph, 24, styled, !styled);
            fuzz::Expect(bitmap.coverage.size() ==
                             static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height),
                         "coverage does not match the bitmap");
        }
    }
    return 0;
}
