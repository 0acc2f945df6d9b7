/*
 * Turns marked-up text into runs of uniform style. Parse() scans from left to right with a stack
 * of styles and a matching stack of open tags, gathering characters until a tag closes off the
 * current run. ReadTag() recognises a tag, while ParseColor() and ParseSize() judge its value;
 * whatever they refuse is kept as ordinary text. Strip() is the same parse with the styles thrown
 * away.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which UTF-8 bytes become
    // where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // Removes one matching pair; the length check keeps a lone quote from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Relative sizes refer to base: with base 20, "150%" and "1.5em" both give 30, while "18px" and
// "18" give 18. On failure out is untouched.
bool ParseSize(std::string_view value, float base, float& out) {
    std::string v = Lower(Unquote(value));
    float scale = 0;  // 0: absolute
    if (v.ends_with("px"))
        v.resize(v.size() - 2);
    else if (v.ends_with("%")) {
        v.resize(v.size() - 1);
        scale = 0.01f;
    } else if (v.ends_with("em")) {
        v.resize(v.size() - 2);
        scale = 1;
    }
    float n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole remainder must be a number, so "12x" and an empty value fail. from_chars also
    // accepts "inf" and "nan", which the finite check turns away.
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(n) || n < 0) return false;
    out = scale > 0 ? base * n * scale : n;
    return true;
}

struct Style {
    Color color;
    float size;
    bool bold, italic;
};

enum class Tag { None, Bold, Italic, Color, Size };

// Reads the tag starting at text[i] == '<'. Returns its kind and end (one past '>').
Tag ReadTag(std::string_view text, size_t i, bool& closing, std::string_view& value, size_t& end) {
    // Outputs are meaningful only when the result is not None.
    const size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) return Tag::None;
    std::string_view body = text.substr(i + 1, close - i - 1);
    closing = !body.empty() && body.front() == '/';
    if (closing) body.remove_prefix(1);
    const size_t eq = body.find('=');
    const std::string name = Lower(body.substr(0, eq));
    value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
    end = close + 1;
    const bool hasValue = eq != std::string_view::npos;
    if (name == "b" && !hasValue) return Tag::Bold;
    if (name == "i" && !hasValue) return Tag::Italic;
    // An opening tag must have a value and a closing one must not: "<color>" and "</color=red>"
    // are both plain text.
    if (name == "color" && (hasValue != closing)) return Tag::Color;
    if (name == "size" && (hasValue != closing)) return Tag::Size;
    return Tag::None;
}

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        const std::string_view h = value.substr(1);
        if (h.size() != 3 && h.size() != 6 && h.size() != 8) return false;
        // Checked before any conversion, as Hex() returns -1 for a bad digit and that would slip
        // into the arithmetic.
        for (char c : h) {
            if (Hex(c) < 0) return false;
        }
        auto byte = [&](size_t at) { return static_cast<float>(Hex(h[at]) * 16 + Hex(h[at + 1])) / 255.0f; };
        if (h.size() == 3) {
            // One digit over 15 equals the doubled digit over 255: in "#f80" the 8 gives 8/15, the
            // same as 0x88 = 136/255.
            out = {Hex(h[0]) / 15.0f, Hex(h[1]) / 15.0f, Hex(h[2]) / 15.0f, 1};
        } else {
            out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
        }
        return true;
    }
    static const struct {
        const char* name;
        Color color;
    } names[] = {{"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},       {"red", {1, 0, 0, 1}},
                 {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},        {"yellow", {1, 1, 0, 1}},
                 {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},     {"grey", {0.5f, 0.5f, 0.5f, 1}},
                 {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}}};
    const std::string lower = Lower(value);
    for (const auto& n : names) {
        if (lower == n.name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

std::vector<RichTextRun> RichText::Parse(std::string_view text, float baseSize, Color baseColor) {
    std::vector<RichTextRun> runs;
    // The bottom entry is the base style and is never popped, so stack always holds one more entry
    // than open.
    std::vector<Style> stack{{baseColor, baseSize, false, false}};
    std::vector<Tag> open;
    std::string pending;
    // Uses the style on top of the stack, so it must run before a tag changes the stack.
    auto flush = [&] {
        if (pending.empty()) return;
        const Style& s = stack.back();
        runs.push_back({std::move(pending), s.color, s.size, s.bold, s.italic});
        // A moved-from string has unspecified content, so it is emptied explicitly.
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            bool closing = false;
            std::string_view value;
            size_t end = 0;
            const Tag tag = ReadTag(text, i, closing, value, end);
            if (tag != Tag::None) {
                Style next = stack.back();
                bool ok = true;
                // Starts from the enclosing style, so tags nest and relative sizes compound: two
                // nested "50%" tags on base 40 give 20, then 10.
                if (!closing) {
                    if (tag == Tag::Bold)
                        next.bold = true;
                    else if (tag == Tag::Italic)
                        next.italic = true;
                    else if (tag == Tag::Color)
                        ok = ParseColor(value, next.color);
                    else if (tag == Tag::Size)
                        ok = ParseSize(value, stack.back().size, next.size);
                }
                // A bad value falls through, and the tag is copied into the text character by
                // character.
                if (ok) {
                    // Runs even for a closing tag that is then dropped, so "a</b>c" yields two
                    // runs of equal style.
                    flush();
                    if (!closing) {
                        stack.push_back(next);
                        open.push_back(tag);
                    } else if (!open.empty() && open.back() == tag) {
                        stack.pop_back();
                        open.pop_back();
                    } else {
                        // Closes an outer tag: unwind to it; none open: dropped.
                        for (size_t k = open.size(); k-- > 0;) {
                            if (open[k] != tag) continue;
                            open.resize(k);
                            // Entry k + 1 belongs to tag k, so this restores the style from before
                            // it. In "<b><i>x</b>" k is 0: both tags end, and a later "</i>" is
                            // dropped.
                            stack.resize(k + 1);
                            break;
                        }
                    }
                    i = end;
                    continue;
                }
            }
        }
        // Only one character is taken, so in "a < b <b>" the first '<' becomes text and the real
        // tag is still found.
        pending.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    // Size and colour are placeholders; neither affects which tags are accepted.
    for (const auto& run : Parse(text, 1, Color::white())) out += run.text;
    return out;
}

}  // namespace engine
