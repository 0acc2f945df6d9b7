#pragma once
// The markup of interface texts: <b>, <i>, <color=#RRGGBB[AA]> or a colour name, and
// <size=N> (N, Npx, N% or Nem), each closed by </b>, </i>, </color>, </size>. Names are
// matched without regard to case. Anything else, including a tag with a bad value, stays
// in the text as written; a closing tag with nothing open is dropped.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichTextRun {
    std::string text;
    Color color;
    float size = 0;
    bool bold = false;
    bool italic = false;
};

class RichText {
public:
    static std::vector<RichTextRun> Parse(std::string_view text, float baseSize, Color baseColor);
    // The text as shown, without markup.
    static std::string Strip(std::string_view text);
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or a basic colour name.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
