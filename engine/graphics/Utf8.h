#pragma once
// Decoding UTF-8 text into code points; broken sequences read as U+FFFD.
#include <string>
#include <string_view>

namespace engine::utf8 {

// The code point at `i`, advancing `i` past it. A broken sequence (a stray or cut-off
// continuation, an overlong form, a surrogate, beyond U+10FFFF) reads as one U+FFFD and
// consumes only its bytes that could begin it, so the character after it is kept.
inline char32_t Next(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    ++i;
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    // The second byte's range rules out overlong forms, surrogates and too-large values.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0xFFFD;  // a continuation byte, C0, C1 or F5..FF
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return 0xFFFD;  // cut off at the end
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < low || b > high) return 0xFFFD;  // not consumed: it may begin the next one
        cp = (cp << 6) | (b & 0x3F);
        ++i;
        low = 0x80;
        high = 0xBF;
    }
    return cp;
}

inline std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(Next(s, i));
    return out;
}

inline void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine::utf8
