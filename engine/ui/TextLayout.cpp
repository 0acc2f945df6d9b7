/*
 * Turns a string into measured lines. Lines cuts the text into style runs, decodes them and splits
 * at line feeds; AddShaped gives the characters their advances and appends them to the current
 * paragraph; Builder then breaks that paragraph by width. A paragraph may gather several runs, so
 * one line can mix sizes and styles.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <string>

#include "engine/graphics/Font.h"
#include "engine/graphics/Utf8.h"
#include "engine/ui/RichText.h"

namespace engine {

namespace {

// 0x3000 is the ideographic space. The no-break space U+00A0 is left out, so it offers no break of
// its own.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces may break beside any of their characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Holds the settings by reference, so they must outlive it. Lines pile up over successive
// Paragraph calls.
class Builder {
public:
    Builder(const TextSettings& s) : s_(s) {}

    // Example with wrapWidth 50 and advances of 10: in "aaa bbb" the second b would reach 60, so
    // the line ends at the space (index 3) with width 30, and the next starts at index 4 with x =
    // 10 already used.
    void Paragraph(const std::vector<TextGlyph>& g) {
        const long n = static_cast<long>(g.size());
        long start = 0;
        long lastBreak = -1;  // a line may end after this glyph
        float x = 0;
        for (long i = 0; i < n; ++i) {
            const char32_t cp = g[static_cast<size_t>(i)].codepoint;
            if (i > start && (IsCjk(cp) || IsCjk(g[static_cast<size_t>(i - 1)].codepoint))) lastBreak = i - 1;
            const float adv = g[static_cast<size_t>(i)].advance;
            // An exact fit stays on the line. Requiring i > start lets a glyph wider than
            // wrapWidth stand alone instead of closing an empty line.
            if (s_.wrap && i > start && x + adv > s_.wrapWidth) {
                long end = i - 1, next = i;
                if (lastBreak >= start) {
                    end = lastBreak;
                    next = lastBreak + 1;
                }
                Emit(g, start, end, true);
                start = next;
                while (start < i && IsSpace(g[static_cast<size_t>(start)].codepoint)) ++start;
                lastBreak = -1;
                x = 0;
                // Glyphs after the break move down to the new line, so their advances are added up
                // again.
                for (long k = start; k < i; ++k) x += g[static_cast<size_t>(k)].advance;
                // The overflowing glyph is itself a space and nothing was carried over: drop it
                // and start after it. With width 30, "aaa bbb" gives "aaa" and "bbb".
                if (start == i && IsSpace(cp)) {
                    start = i + 1;
                    continue;
                }
            }
            x += adv;
            if (IsSpace(cp)) lastBreak = i;
        }
        // The paragraph's last line is not trimmed, so its trailing spaces count in the width. An
        // empty paragraph has n = 0 and still emits one blank line.
        Emit(g, start, n - 1, false);
    }

    std::vector<TextLine> lines;

private:
    void Emit(const std::vector<TextGlyph>& g, long from, long to, bool trim) {
        TextLine line;
        float x = 0;
        float maxSize = 0;
        for (long k = from; k <= to; ++k) {
            TextGlyph glyph = g[static_cast<size_t>(k)];
            glyph.x = x;
            x += glyph.advance;
            maxSize = std::max(maxSize, glyph.size);
            line.glyphs.push_back(glyph);
        }
        long last = to;
        // Trimming affects the width only; the spaces stay in line.glyphs.
        if (trim) {
            while (last >= from && IsSpace(g[static_cast<size_t>(last)].codepoint)) --last;
        }
        line.width =
            last >= from ? line.glyphs[static_cast<size_t>(last - from)].x + g[static_cast<size_t>(last)].advance : 0;
        // A line without glyphs takes the base font size, so a blank line keeps its height.
        if (maxSize == 0) maxSize = s_.fontSize;
        line.height = s_.font && s_.font->isLoaded() ? s_.font->GetLineHeight(maxSize) : 0;
        lines.push_back(std::move(line));
    }

    const TextSettings& s_;
};

}  // namespace

namespace {

// Shapes one run of one paragraph and gives each character its share of the advance: the
// first character of a shaped cluster carries the cluster's glyphs, the rest carry none.
void AddShaped(const Font* font, const std::u32string& chars, const TextGlyph& style, std::vector<TextGlyph>& out) {
    if (chars.empty()) return;
    std::string text;
    std::vector<std::uint32_t> starts;  // byte offset of each character in `text`
    starts.reserve(chars.size());
    for (char32_t c : chars) {
        starts.push_back(static_cast<std::uint32_t>(text.size()));
        utf8::Append(text, c);
    }
    std::vector<float> advances(chars.size(), 0.0f);
    if (font) {
        for (const ShapedGlyph& g : font->Shape(text, style.size)) {
            // The character owning a cluster is the last one starting at or before its byte. With
            // starts 0, 1, 3, cluster 1 finds index 2, less 1 is character 1.
            const auto at = std::upper_bound(starts.begin(), starts.end(), g.cluster);
            advances[static_cast<size_t>(std::max<std::ptrdiff_t>(at - starts.begin() - 1, 0))] += g.xAdvance;
        }
    }
    for (size_t k = 0; k < chars.size(); ++k) {
        TextGlyph g = style;
        g.codepoint = chars[k];
        g.advance = advances[k];
        out.push_back(g);
    }
}

}  // namespace

std::vector<TextLine> TextLayout::Lines(std::string_view text, const TextSettings& settings) {
    std::vector<RichTextRun> runs;
    if (settings.richText)
        runs = RichText::Parse(text, settings.fontSize, settings.color);
    else
        runs.push_back({std::string(text), settings.color, settings.fontSize, false, false});

    const Font* font = settings.font && settings.font->isLoaded() ? settings.font : nullptr;
    Builder b(settings);
    std::vector<TextGlyph> paragraph;
    std::u32string chars;
    for (const auto& run : runs) {
        TextGlyph style;
        style.size = run.size;
        style.color = run.color;
        style.bold = run.bold;
        style.italic = run.italic;
        for (size_t i = 0; i < run.text.size();) {
            // Next advances i, so the loop has no step of its own.
            const char32_t cp = utf8::Next(run.text, i);
            if (cp == '\n') {
                AddShaped(font, chars, style, paragraph);
                chars.clear();
                b.Paragraph(paragraph);
                paragraph.clear();
                continue;
            }
            // Dropped, so CR LF makes one line break and a lone CR none.
            if (cp == '\r') continue;
            chars.push_back(cp);
        }
        // The run ends but the paragraph goes on; shape now, while style is still this run's.
        AddShaped(font, chars, style, paragraph);
        chars.clear();
    }
    // Runs even with nothing left, so "a\n" gives two lines.
    b.Paragraph(paragraph);
    return std::move(b.lines);
}

float TextLayout::Width(const std::vector<TextLine>& lines) {
    float w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    return w;
}

float TextLayout::Height(const std::vector<TextLine>& lines, float lineSpacing) {
    float h = 0;
    // Heights 20, 20, 20 at spacing 1.5 give 30 + 30 + 20 = 80.
    for (size_t i = 0; i < lines.size(); ++i)
        h += i + 1 < lines.size() ? lines[i].height * lineSpacing : lines[i].height;
    return h;
}

}  // namespace engine
