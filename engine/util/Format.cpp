/*
 * Fills numbered placeholders in a text and formats single values in the style of C# format
 * strings. FormatList splits the text and hands each placeholder to FormatItem, which reads index,
 * alignment and format and asks FormatValue for the text. Numbers then pass through ParseSpec and,
 * unless they can be printed directly, become a decimal Number that is rounded once more and
 * written by FormatStandard or FormatCustom. Working on decimal digits lets integers and floats
 * share the same writers. A format that cannot be honoured travels up as nullopt, and FormatItem
 * turns it into a warning and leaves the placeholder visible.
 */
#include "engine/util/Format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A number as decimal digits: value = 0.<digits> x 10^scale. Digits carry no leading or
// trailing zeros, so zero is an empty digit string (which may still be negative for floats).
struct Number {
    bool negative = false;
    // Lets RoundNumber and FormatCustom decide whether a value that ends up zero may keep its
    // minus sign.
    bool floating = false;
    std::string digits;
    // Position of the decimal point relative to the first digit: 12.5 is "125" with scale 2, and
    // 0.00125 is "125" with scale -2.
    int scale = 0;
};

// Reads std::to_chars output ("-12.50", "1.25e-07", "0") into a Number.
Number ParseDigits(std::string_view text, bool negative, bool floating) {
    // The sign comes in as an argument; a '-' in front of the text matches no branch of the loop
    // and is skipped.
    Number n;
    n.negative = negative;
    n.floating = floating;
    int intDigits = 0;
    int exponent = 0;
    bool seenPoint = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            n.digits += c;
            if (!seenPoint) ++intDigits;
        } else if (c == '.') {
            seenPoint = true;
        } else if (c == 'e' || c == 'E') {
            size_t j = i + 1;
            // std::from_chars accepts a minus but not a plus, so the plus has to be stepped over.
            if (j < text.size() && text[j] == '+') ++j;
            std::from_chars(text.data() + j, text.data() + text.size(), exponent);
            break;
        }
    }
    const size_t lead = n.digits.find_first_not_of('0');
    // Zero returns with scale 0 whatever exponent was read, since it has no first digit to place
    // the point against.
    if (lead == std::string::npos) {
        n.digits.clear();
        return n;
    }
    // At least one non-zero digit is left here, so the trimming loop below stops before the string
    // is empty.
    n.digits.erase(0, lead);
    while (n.digits.back() == '0') n.digits.pop_back();
    // Dropped leading zeros move the point. "0.05" has one integer digit and two leading zeros,
    // giving -1; "1.25e-07" gives 1 - 0 - 7 = -6.
    n.scale = intDigits - static_cast<int>(lead) + exponent;
    return n;
}

Number IntegerNumber(bool negative, std::uint64_t magnitude) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    return ParseDigits({buf, static_cast<size_t>(r.ptr - buf)}, negative && magnitude != 0, false);
}

// Shortest serves G and R without a precision, Decimals serves F, N and P, and Significant serves
// E, G with a precision, and custom patterns.
enum class DigitMode { Shortest, Decimals, Significant };

// Digits of a float or double: the shortest round trip, or correctly rounded from the
// exact binary value to a number of decimals or significant digits.
template <class F>
std::optional<Number> FloatNumber(F value, DigitMode mode, int precision) {
    // Fixed notation of the largest double needs 309 integer digits. ParseSpec limits the
    // precision to 99 and P adds two decimals, so the text fits.
    char buf[1100];
    std::to_chars_result r{};
    switch (mode) {
        case DigitMode::Shortest: r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific); break;
        case DigitMode::Decimals:
            r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
            break;
        case DigitMode::Significant:
            // Scientific notation always has one digit before the point, so the precision passed
            // is one less than the significant digits wanted.
            r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, std::max(precision - 1, 0));
            break;
    }
    if (r.ec != std::errc()) return std::nullopt;
    // signbit rather than a comparison with zero, so that -0.0 and tiny negatives rounded to zero
    // still carry their sign.
    return ParseDigits({buf, static_cast<size_t>(r.ptr - buf)}, std::signbit(value), true);
}

// Keeps `pos` leading digits, rounding half up on the decimal digits; a number that
// becomes zero loses its scale (and its sign, unless it is a float).
void RoundNumber(Number& n, int pos) {
    // pos may be negative or beyond the digits. Keeping two digits of "999" carries through every
    // nine and leaves "1" with the scale raised by one, while three digits of "1996" become "2" at
    // the same scale.
    const int len = static_cast<int>(n.digits.size());
    const int keep = std::clamp(pos, 0, len);
    // The test keep == pos stops rounding up when pos is negative, because the first digit is then
    // too far right to count. At pos 0 it may still round up: 0.06 to one decimal becomes 0.1.
    const bool up = keep == pos && keep < len && n.digits[keep] >= '5';
    n.digits.resize(keep);
    // Nines that overflow would become trailing zeros, which a Number does not store, so they are
    // dropped and the carry goes to the digit before them.
    if (up) {
        while (!n.digits.empty() && n.digits.back() == '9') n.digits.pop_back();
        if (n.digits.empty()) {
            n.digits = "1";
            ++n.scale;
        } else {
            ++n.digits.back();
        }
    } else {
        while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    }
    if (n.digits.empty()) {
        if (!n.floating) n.negative = false;
        n.scale = 0;
    }
}

// Reading outside the digits gives '0' on either side. The writers use this for the zeros after
// the point in 0.05 and for the trimmed ones at the end of 1200.
char DigitAt(const Number& n, int i) { return i >= 0 && i < static_cast<int>(n.digits.size()) ? n.digits[i] : '0'; }

// minDigits does not count the sign: 5 becomes E+005 with three digits and E+05 with two.
void AppendExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign) {
    out += expChar;
    if (value < 0) {
        out += '-';
        value = -value;
    } else if (positiveSign) {
        out += '+';
    }
    char buf[12];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    const int len = static_cast<int>(r.ptr - buf);
    out.append(static_cast<size_t>(std::max(minDigits - len, 0)), '0');
    out.append(buf, r.ptr);
}

void AppendFixed(std::string& out, const Number& n, int decimals, bool group) {
    if (n.scale > 0) {
        for (int i = 0; i < n.scale; ++i) {
            // Writes a comma when the digits still to come are a multiple of three: with scale 7
            // that is before i = 1 and i = 4, as in 1,234,567.
            if (group && i > 0 && (n.scale - i) % 3 == 0) out += ',';
            out += DigitAt(n, i);
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        // A negative scale starts at a negative index, which DigitAt turns into zeros after the
        // point.
        for (int k = 0; k < decimals; ++k) out += DigitAt(n, n.scale + k);
    }
}

void AppendScientific(std::string& out, const Number& n, int significant, char expChar) {
    out += DigitAt(n, 0);
    if (significant != 1) out += '.';
    for (int k = 1; k < significant; ++k) out += DigitAt(n, k);
    // The digits are read as 0.ddd, but one is printed before the point, so the exponent is one
    // less than the scale. Zero has no digits and gets exponent 0.
    AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, expChar, 3, true);
}

void AppendGeneral(std::string& out, const Number& n, int maxDigits, char expChar) {
    int digPos = n.scale;
    bool scientific = false;
    // Switches to an exponent when the integer part exceeds the digit budget or more than three
    // zeros follow the point: 0.0001 has scale -3 and stays plain, 0.00001 becomes 1E-05.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    const int len = static_cast<int>(n.digits.size());
    int idx = 0;
    if (digPos > 0) {
        // Digits run out before the point in numbers such as 1200, stored as "12", and zeros fill
        // the rest.
        for (; digPos > 0; --digPos) out += idx < len ? n.digits[idx++] : '0';
    } else {
        out += '0';
    }
    if (idx < len || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) out += '0';
        out.append(n.digits, static_cast<size_t>(idx));
    }
    if (scientific) AppendExponent(out, n.scale - 1, expChar, 2, true);
}

// F N E G P on digits already produced for the format; maxDigits is G's digit budget.
std::string FormatStandard(Number n, char spec, int precision, int maxDigits) {
    std::string out;
    switch (spec) {
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            const bool group = spec == 'N' || spec == 'n';
            if (precision < 0) precision = 2;
            // All integer digits plus the requested decimals are kept. The sign is read only
            // afterwards, because rounding can clear it; a double of -0.001 under F2 still prints
            // as -0.00.
            RoundNumber(n, n.scale + precision);
            if (n.negative) out += '-';
            AppendFixed(out, n, precision, group);
            break;
        }
        case 'E':
        case 'e': {
            if (precision < 0) precision = 6;
            RoundNumber(n, precision + 1);
            if (n.negative) out += '-';
            AppendScientific(out, n, precision + 1, spec);
            break;
        }
        case 'G':
        case 'g': {
            // The same budget rounds the digits and decides on the exponent: 1234 with G3 keeps
            // "123", and scale 4 exceeds 3, giving 1.23E+03.
            RoundNumber(n, maxDigits);
            if (n.negative) out += '-';
            AppendGeneral(out, n, maxDigits, spec == 'G' ? 'E' : 'e');
            break;
        }
        case 'P':
        case 'p': {
            if (precision < 0) precision = 2;
            // Moving the point two places multiplies by 100. For zero, RoundNumber then resets the
            // scale, without which two integer zeros would be written.
            n.scale += 2;
            RoundNumber(n, n.scale + precision);
            if (n.negative) out += '-';
            AppendFixed(out, n, precision, true);
            out += " %";
            break;
        }
        default: break;
    }
    return out;
}

// Start of custom-format section `section` (0 positive, 1 negative, 2 zero); 0 when the
// section is missing or empty.
size_t FindSection(std::string_view f, int section) {
    // Semicolons inside quotes or after a backslash do not separate sections. In "0.0;;zero" the
    // negative section is empty, so 0 is returned and negatives use the first one, while section 2
    // starts at index 5.
    if (section == 0) return 0;
    size_t src = 0;
    while (src < f.size()) {
        const char ch = f[src++];
        if (ch == '\'' || ch == '"') {
            while (src < f.size() && f[src++] != ch) {}
        } else if (ch == '\\') {
            if (src < f.size()) ++src;
        } else if (ch == ';') {
            if (--section != 0) continue;
            if (src < f.size() && f[src] != ';') return src;
            return 0;
        }
    }
    return 0;
}

bool IsPerMille(std::string_view f, size_t at) { return f.substr(at, 3) == "\xE2\x80\xB0"; }

// Custom patterns: 0 # . , % per-mille, quoted literals, backslash escapes and up to three
// ';' sections. Exponent patterns ("0.0E+0") are not supported.
std::optional<std::string> FormatCustom(Number n, std::string_view f) {
    // Works in two passes over the chosen section: the loop counts placeholders and rounds the
    // number, and the code after it writes the text. The section depends on the value before
    // rounding, which is why the loop may have to start again.
    size_t section = FindSection(f, n.digits.empty() ? 2 : n.negative ? 1 : 0);
    int digitCount = 0, decimalPos = -1, firstDigit = INT_MAX, lastDigit = 0;
    int thousandPos = -1, thousandCount = 0, scaleAdjust = 0;
    bool thousandSeps = false;
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = INT_MAX;
        lastDigit = 0;
        thousandPos = -1;
        thousandCount = 0;
        scaleAdjust = 0;
        thousandSeps = false;
        size_t src = section;
        while (src < f.size() && f[src] != ';') {
            const char ch = f[src++];
            switch (ch) {
                case '#': ++digitCount; break;
                case '0':
                    // Counts the placeholders ahead of the first '0'; lastDigit counts up to and
                    // including the last '0'. Between them they mark where zeros are forced.
                    if (firstDigit == INT_MAX) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma means grouping between placeholders but division by 1000 directly
                    // before the point. Which one applies is known only once the section is read,
                    // so position and count are kept; "0,," counts two at position 1.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            // A later comma at a new position proves that the earlier one stood
                            // between digits, so it meant grouping.
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                // Only the value is scaled here; the sign itself is written as ordinary text in
                // the second pass.
                case '%': scaleAdjust += 2; break;
                case '\'':
                case '"':
                    while (src < f.size() && f[src++] != ch) {}
                    break;
                case '\\':
                    if (src < f.size()) ++src;
                    break;
                case 'E':
                case 'e':
                    // Only an E followed by a zero, or by a sign and a zero, is an exponent
                    // pattern. Any other E is plain text.
                    if ((src < f.size() && f[src] == '0') ||
                        (src + 1 < f.size() && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0')) {
                        return std::nullopt;
                    }
                    break;
                default:
                    if (IsPerMille(f, src - 1)) {
                        scaleAdjust += 3;
                        // The per-mille sign takes three bytes and src has passed one of them.
                        src += 2;
                    }
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // Under "#,##0," the last comma stands at the decimal position, so 1234567 is divided
            // by 1000 and prints as 1,235.
            if (thousandPos == decimalPos) {
                scaleAdjust -= thousandCount * 3;
            } else {
                thousandSeps = true;
            }
        }
        if (!n.digits.empty()) {
            n.scale += scaleAdjust;
            // Keeps the integer digits plus as many decimals as there are placeholders after the
            // point.
            RoundNumber(n, n.scale + digitCount - decimalPos);
            if (n.digits.empty()) {
                const size_t zero = FindSection(f, 2);
                // The number rounded to zero, so the zero section takes over, or the first section
                // if there is none. The digits are empty on the next turn, which takes the other
                // branch and ends the loop.
                if (zero != section) {
                    section = zero;
                    continue;
                }
            }
        } else {
            if (!n.floating) n.negative = false;
            n.scale = 0;
        }
        break;
    }

    // Both become positions counted from the point, as digPos is. For "#00.0#" firstDigit is 2,
    // the integer places always shown, and lastDigit is -1, one forced decimal.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    // digPos is 1 for the units digit and 0 for the first decimal, and falls by one per
    // placeholder. A positive adjust counts integer digits without a placeholder, a negative one
    // counts placeholders without a digit.
    int digPos = std::max(n.scale, decimalPos);
    int adjust = n.scale - decimalPos;
    // Group separators go only between the integer digits that are actually written.
    const int writtenDigits = std::max(firstDigit, digPos + std::min(adjust, 0));
    // pos - 1 integer digits follow the one just written. In 1234 under "#,##0" a comma follows
    // the 1 at pos 4; for 12 only two digits are written and no comma appears.
    auto separatorAfter = [&](int pos) {
        return thousandSeps && pos > 1 && (pos - 1) % 3 == 0 && pos - 1 < writtenDigits;
    };

    std::string out;
    // Only the first section gets an automatic minus; a negative section has to write its own.
    // Scale 0 is left to the end, where it is known whether anything was printed.
    if (n.negative && section == 0 && n.scale != 0) out += '-';
    bool decimalWritten = false;
    const size_t len = n.digits.size();
    size_t cur = 0;
    size_t src = section;
    while (src < f.size() && f[src] != ';') {
        const char ch = f[src++];
        // The point counts as a trigger too, so 12.5 under ".00" writes 12 before reaching it. For
        // 1234 under "0", three digits go out here and the placeholder writes the 4.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // More integer digits than placeholders: they all go before the first one.
            while (adjust > 0) {
                out += cur < len ? n.digits[cur++] : '0';
                if (separatorAfter(digPos)) out += ',';
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char d = 0;
                // The number is shorter than the pattern, so this place holds a zero if it is
                // forced and nothing otherwise: 5 under "000" gives 005, under "###" just 5.
                if (adjust < 0) {
                    ++adjust;
                    d = digPos <= firstDigit ? '0' : 0;
                } else {
                    // Once the digits run out, zeros fill the places up to the last forced one.
                    // That also restores the trimmed zeros of 1200 under "####".
                    d = cur < len ? n.digits[cur++] : digPos > lastDigit ? '0' : 0;
                }
                if (d != 0) {
                    out += d;
                    if (separatorAfter(digPos)) out += ',';
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point appears only when a decimal follows it, so 5 under "0.##" prints as 5.
                if (lastDigit < 0 || (decimalPos < digitCount && cur < len)) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case ',': break;
            case '\'':
            case '"':
                while (src < f.size() && f[src] != ch) out += f[src++];
                if (src < f.size()) ++src;
                break;
            case '\\':
                if (src < f.size()) out += f[src++];
                break;
            default: out += ch; break;
        }
    }
    // Skipped when nothing was written, so -0.4 under "#" gives an empty text instead of a lone
    // minus.
    if (n.negative && section == 0 && n.scale == 0 && !out.empty()) out.insert(0, 1, '-');
    return out;
}

struct Spec {
    char letter = 'G';  // 0 for a custom pattern
    // Minus one means no precision was given, which differs from an explicit 0: F uses two
    // decimals, F0 none.
    int precision = -1;
    bool valid = true;
};

// "X", "X12" are standard formats; anything else is a custom pattern.
Spec ParseSpec(std::string_view format) {
    Spec s;
    if (format.empty()) return s;
    const char c = format[0];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool allDigits =
        format.size() > 1 && std::all_of(format.begin() + 1, format.end(), [](char d) { return d >= '0' && d <= '9'; });
    if (letter && (format.size() == 1 || allDigits)) {
        s.letter = c;
        if (format.size() > 1) {
            std::string_view digits = format.substr(1);
            // Leading zeros do not count toward the two-digit limit, so "F002" is F2. If only
            // zeros were given nothing remains, and the precision stays at the 0 set below.
            digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
            if (digits.size() > 2) {
                s.valid = false;  // precision above 99
                return s;
            }
            s.precision = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), s.precision);
        }
        return s;
    }
    s.letter = 0;
    return s;
}

std::optional<std::string> FormatInteger(bool negative, std::uint64_t magnitude, int bits, std::string_view format) {
    const Spec spec = ParseSpec(format);
    if (!spec.valid) return std::nullopt;
    if (spec.letter == 0) return FormatCustom(IntegerNumber(negative, magnitude), format);
    switch (spec.letter) {
        case 'G':
        case 'g':
            // With a digit budget G has to round and may need an exponent: 1234 with G2 is
            // 1.2E+03. Otherwise it prints the plain digits through the D branch.
            if (spec.precision >= 1) {
                return FormatStandard(IntegerNumber(negative, magnitude), spec.letter, spec.precision, spec.precision);
            }
            [[fallthrough]];
        case 'D':
        case 'd': {
            char buf[24];
            const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
            const int len = static_cast<int>(r.ptr - buf);
            std::string out = negative && magnitude != 0 ? "-" : "";
            // Precision pads D only, and the sign does not count: -5 with D3 is -005. An absent
            // precision gives no padding.
            const int width = (spec.letter == 'D' || spec.letter == 'd') ? spec.precision : 0;
            out.append(static_cast<size_t>(std::max(width - len, 0)), '0');
            out.append(buf, r.ptr);
            return out;
        }
        case 'X':
        case 'x': {
            // Two's complement in the width of the original type, as C# prints it.
            std::uint64_t value = negative ? ~magnitude + 1 : magnitude;
            // Cuts the 64-bit pattern to the argument's width, so -1 in 8 bits prints as FF. The
            // test avoids a shift by 64, which is undefined.
            if (bits < 64) value &= (std::uint64_t{1} << bits) - 1;
            char buf[20];
            auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
            std::string hex(buf, r.ptr);
            if (spec.letter == 'X') {
                for (char& h : hex) {
                    if (h >= 'a' && h <= 'f') h = static_cast<char>(h - 'a' + 'A');
                }
            }
            const int len = static_cast<int>(hex.size());
            return std::string(static_cast<size_t>(std::max(spec.precision - len, 0)), '0') + hex;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n':
        case 'E':
        case 'e':
        case 'P':
        // The digit budget is read only for G, so 0 has no effect here.
        case 'p': return FormatStandard(IntegerNumber(negative, magnitude), spec.letter, spec.precision, 0);
        default: return std::nullopt;
    }
}

template <class F>
std::optional<std::string> FormatFloating(F value, std::string_view format) {
    // Non-finite values are answered before the format is parsed, so they print the same under any
    // format, even an unsupported one.
    if (std::isnan(value)) return std::string("NaN");
    if (std::isinf(value)) return std::string(value < 0 ? "-Infinity" : "Infinity");
    // Digits that always round trip, and the digits custom patterns have always used.
    constexpr int roundTripDigits = std::is_same_v<F, float> ? 9 : 17;
    constexpr int customDigits = std::is_same_v<F, float> ? 7 : 15;

    Spec spec = ParseSpec(format);
    if (!spec.valid) return std::nullopt;
    if (spec.letter == 0) {
        // With 15 digits a double of 0.1 + 0.2 enters the pattern as 0.3 rather than
        // 0.30000000000000004.
        auto n = FloatNumber(value, DigitMode::Significant, customDigits);
        if (!n) return std::nullopt;
        return FormatCustom(std::move(*n), format);
    }
    std::optional<Number> n;
    int maxDigits = 0;
    switch (spec.letter) {
        case 'R':
        case 'r':
            // R is G without a precision, so any digits after it are ignored. The letter's case is
            // kept because it selects E or e in the exponent.
            spec.letter = spec.letter == 'R' ? 'G' : 'g';
            spec.precision = -1;
            [[fallthrough]];
        case 'G':
        case 'g':
            if (spec.precision <= 0) {
                n = FloatNumber(value, DigitMode::Shortest, 0);
                // The budget is never below the digits produced, so rounding drops none. Its
                // minimum sets where the exponent starts: a double of 1e16 prints in full, 1e17 as
                // 1E+17.
                if (n) maxDigits = std::max(static_cast<int>(n->digits.size()), roundTripDigits);
            } else {
                n = FloatNumber(value, DigitMode::Significant, spec.precision);
                maxDigits = spec.precision;
            }
            break;
        case 'F':
        case 'f':
        case 'N':
        // Rounding happens on the exact binary value, not on its short decimal form: 2.675 lies
        // slightly below that decimal, so F2 gives 2.67.
        case 'n': n = FloatNumber(value, DigitMode::Decimals, spec.precision < 0 ? 2 : spec.precision); break;
        case 'P':
        // Two extra decimals are needed because FormatStandard moves the point two places later:
        // 0.1234 with P1 is taken to three decimals and prints as 12.3 %.
        case 'p': n = FloatNumber(value, DigitMode::Decimals, (spec.precision < 0 ? 2 : spec.precision) + 2); break;
        case 'E':
        case 'e': n = FloatNumber(value, DigitMode::Significant, (spec.precision < 0 ? 6 : spec.precision) + 1); break;
        default: return std::nullopt;
    }
    if (!n) return std::nullopt;
    return FormatStandard(std::move(*n), spec.letter, spec.precision, maxDigits);
}

// Counts the bytes that are not UTF-8 continuation bytes, so padding goes by characters: an
// accented letter stored in two bytes counts once.
size_t CodePoints(std::string_view text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool ReadNumber(std::string_view text, size_t& pos, int& value) {
    const size_t start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        if (value >= 1000000) return false;  // as C#, indices and widths stay below a million
        ++pos;
    }
    // False when there was no digit at all, which is how FormatItem notices a missing index or
    // width.
    return pos > start;
}

void SkipSpaces(std::string_view text, size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
}

// One "{...}" item; the placeholder text itself when it cannot be filled.
std::string FormatItem(std::string_view item, std::string_view fmt, const std::vector<FormatArg>& args) {
    // The item must still have both braces, as FormatList passes it.
    const std::string_view inner = item.substr(1, item.size() - 2);
    auto fail = [&](const char* why) {
        Log::Warning("Format: " + std::string(why) + " \"" + std::string(item) + "\" in \"" + std::string(fmt) + "\"");
        return std::string(item);
    };
    size_t pos = 0;
    int index = 0;
    if (!ReadNumber(inner, pos, index)) return fail("malformed placeholder");
    SkipSpaces(inner, pos);
    int alignment = 0;
    if (pos < inner.size() && inner[pos] == ',') {
        ++pos;
        SkipSpaces(inner, pos);
        const bool left = pos < inner.size() && inner[pos] == '-';
        if (left) ++pos;
        if (!ReadNumber(inner, pos, alignment)) return fail("malformed placeholder");
        if (left) alignment = -alignment;
        SkipSpaces(inner, pos);
    }
    std::string_view format;
    if (pos < inner.size()) {
        if (inner[pos] != ':') return fail("malformed placeholder");
        // Takes everything after the colon unchanged, spaces included. An empty format after the
        // colon acts like none.
        format = inner.substr(pos + 1);
    }
    if (index >= static_cast<int>(args.size())) return fail("no argument for placeholder");
    std::optional<std::string> text = FormatValue(args[static_cast<size_t>(index)], format);
    if (!text) return fail("unsupported format in placeholder");
    // A positive alignment pads on the left and a negative one on the right: 42 with width 5 gets
    // three spaces. Longer text is never cut.
    const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    const size_t length = CodePoints(*text);
    if (length < width) {
        if (alignment > 0) {
            text->insert(0, width - length, ' ');
        } else {
            text->append(width - length, ' ');
        }
    }
    return std::move(*text);
}

}  // namespace

std::optional<std::string> FormatValue(const FormatArg& arg, std::string_view format) {
    switch (arg.kind()) {
        case FormatArg::Kind::Null: return std::string();
        case FormatArg::Kind::Bool: return std::string(arg.AsBool() ? "True" : "False");
        case FormatArg::Kind::Int: {
            const std::int64_t v = arg.AsInt();
            // Negating in unsigned arithmetic also works for the smallest int64, whose magnitude
            // has no signed counterpart.
            const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            return FormatInteger(v < 0, magnitude, arg.IntegerBits(), format);
        }
        case FormatArg::Kind::UInt: return FormatInteger(false, arg.AsUInt(), arg.IntegerBits(), format);
        // A float is not widened first, so 0.1f finds its own shortest digits and prints as 0.1.
        case FormatArg::Kind::Float: return FormatFloating(arg.AsFloat(), format);
        case FormatArg::Kind::Double: return FormatFloating(arg.AsDouble(), format);
        case FormatArg::Kind::String: return arg.AsString();
    }
    return std::nullopt;
}

std::string ToDisplayString(const FormatArg& arg) { return FormatValue(arg, {}).value_or(std::string()); }

std::string FormatList(std::string_view fmt, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(fmt.size() + 16);
    size_t i = 0;
    while (i < fmt.size()) {
        const char c = fmt[i];
        if (c == '{') {
            if (i + 1 < fmt.size() && fmt[i + 1] == '{') {
                out += '{';
                i += 2;
                continue;
            }
            // Searching for either brace finds an item that was never closed. In "{0 {1}" the
            // piece "{0 " is copied with a warning, and scanning resumes at "{1}".
            const size_t close = fmt.find_first_of("{}", i + 1);
            if (close == std::string_view::npos || fmt[close] == '{') {
                const size_t end = close == std::string_view::npos ? fmt.size() : close;
                Log::Warning("Format: unclosed placeholder \"" + std::string(fmt.substr(i, end - i)) + "\" in \"" +
                             std::string(fmt) + "\"");
                out.append(fmt.substr(i, end - i));
                i = end;
                continue;
            }
            // The result is appended without being scanned again, so braces inside an argument's
            // text stay as they are.
            out += FormatItem(fmt.substr(i, close - i + 1), fmt, args);
            i = close + 1;
            continue;
        }
        if (c == '}') {
            if (i + 1 < fmt.size() && fmt[i + 1] == '}') {
                i += 2;
            } else {
                Log::Warning("Format: unmatched \"}\" in \"" + std::string(fmt) + "\"");
                ++i;
            }
            out += '}';
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace engine
