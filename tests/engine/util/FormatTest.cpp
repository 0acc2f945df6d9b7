/*
 * Pins the exact text that Format and ToDisplayString return. Two tests build tables of finished
 * results and compare them in a loop. The other two need state around the call: one captures the
 * log while malformed placeholders are formatted, the other swaps the global C++ locale and puts
 * it back before comparing anything.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/util/Format.h"
#include "tests/support/LogCapture.h"

namespace engine::testing {
namespace {

// Passed to "{0}" to show that a class with a ToString member is formatted through that member.
struct Named {
    std::string ToString() const { return "named"; }
};

// The actual text is computed while the table is being initialised, so all the formatting is done
// before the first comparison. An exception from one row would therefore end the test with nothing
// compared.
struct Case {
    std::string actual;
    const char* expected;
};

TEST(Format, FillsPlaceholdersLikeCSharp) {
    const Case cases[] = {
        // integers
        {Format("{0:d2}:{1:d2}", 2, 5), "02:05"},
        {Format("{0:d2}", -5), "-05"},
        {Format("{0:D}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Format("{0:X}", -1), "FFFFFFFF"},
        {Format("{0:x4}", 255), "00ff"},
        {Format("{0:X}", std::uint8_t{200}), "C8"},
        {Format("{0:N0}", -1234567), "-1,234,567"},
        {Format("{0:P0}", 12), "1,200 %"},
        {Format("{0:G3}", 12345), "1.23E+04"},
        // fixed, number, percent, exponent and general on floating values
        {Format("{0:F}", 3.14159), "3.14"},
        {Format("{0:F2}", 1.005), "1.00"},  // the double is 1.00499999...
        {Format("{0:F1}", 0.25f), "0.2"},   // exact tie goes to even
        {Format("{0:F1}", -0.04), "-0.0"},
        {Format("{0:N}", 1234567.891), "1,234,567.89"},
        {Format("{0:N1}", 999.96), "1,000.0"},
        {Format("{0:P}", 0.5), "50.00 %"},
        {Format("{0:P1}", -0.12345), "-12.3 %"},
        {Format("{0:E}", 1234.56), "1.234560E+003"},
        {Format("{0:e2}", 0.000123), "1.23e-004"},
        {Format("{0:G3}", 1234.5678), "1.23E+03"},
        {Format("{0:G}", 1e16), "10000000000000000"},
        {Format("{0:G}", 1e17), "1E+17"},
        {Format("{0:R}", 0.1), "0.1"},
        // custom patterns
        {Format("{0:0}", 2.5), "3"},  // custom patterns round half up
        {Format("{0:0.00}", 0.125), "0.13"},
        {Format("{0:0.00}", 3.14159f), "3.14"},
        {Format("{0:#.##}", 0.5), ".5"},
        {Format("{0:#.##}", 1.0f / 3.0f), ".33"},
        {Format("[{0:#}]", 0), "[]"},
        {Format("{0:0.#}", 2.0), "2"},
        {Format("{0:00}", 7), "07"},
        {Format("{0:00}", 123), "123"},
        {Format("{0:#,##0}", 1234567), "1,234,567"},
        {Format("{0:#,##0.00}", -1234.5), "-1,234.50"},
        {Format("{0:0,000}", 5), "0,005"},
        {Format("{0:0,,}", 123456789), "123"},
        {Format("{0:0%}", 0.256), "26%"},
        {Format("{0:0.00;(0.00);zero}", -1.5), "(1.50)"},
        {Format("{0:0.00;(0.00);zero}", 0.001), "zero"},
        {Format("{0:'#'0}", 7), "#7"},
        {Format("{0:00\\:00}", 1234), "12:34"},
        // other kinds: format strings do not apply to them
        {Format("{0} {1}", true, false), "True False"},
        {Format("[{0}|{1}|{2}|{3}]", nullptr, std::nullopt, static_cast<const char*>(nullptr), std::optional<int>()),
         "[|||]"},
        {Format("{0:d2}", "text"), "text"},
        {Format("{0}{1}", 'x', std::optional<int>(3)), "x3"},
        {Format("{0}", Named{}), "named"},
        // alignment and escapes
        {Format("[{0,5}|{1,-5}]", 42, "ab"), "[   42|ab   ]"},
        {Format("[{0,6:F1}]", 2.25), "[   2.2]"},
        {Format("[{0,3}]", "中文"), "[ 中文]"},  // width counts characters, not bytes
        {Format("{{{0}}}", 1), "{1}"},
        {Format("{0 ,3}", 1), "  1"},
        {Format("{1}{0}{1}", "a", "b"), "bab"},
    };
    // EXPECT rather than ASSERT lets the remaining rows be checked after a mismatch.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// Float and double need separate shortest forms: 0.1f must print as 0.1, not with the extra digits
// that widening it to double would expose. 123456789.0f is really stored as 123456792, and eight
// digits are enough to identify it, hence 123456790. Small values switch to an exponent between
// 0.0001 and 0.00001.
TEST(Format, DisplayStringIsShortestRoundTrip) {
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {ToDisplayString(0.1f), "0.1"},
        {ToDisplayString(1.0f), "1"},
        {ToDisplayString(1e20f), "1E+20"},
        {ToDisplayString(-0.0f), "-0"},
        {ToDisplayString(std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {ToDisplayString(inf), "Infinity"},
        {ToDisplayString(-inf), "-Infinity"},
        {ToDisplayString(0.0001f), "0.0001"},
        {ToDisplayString(0.00001f), "1E-05"},
        {ToDisplayString(16777216.0f), "16777216"},
        {ToDisplayString(123456789.0f), "123456790"},
        {ToDisplayString(3.4028235e38f), "3.4028235E+38"},
        {ToDisplayString(0.1), "0.1"},
        {ToDisplayString(1.0 / 3.0), "0.3333333333333333"},
        {ToDisplayString(-60.0), "-60"},
        {ToDisplayString(true), "True"},
        {ToDisplayString(nullptr), ""},
        {ToDisplayString(std::uint64_t{18446744073709551615u}), "18446744073709551615"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, BadPlaceholdersStayAsWrittenWithAWarning) {
    const char* texts[] = {
        "{1}",       // no such argument
        "{0:Z9}",    // letter and digits: not a known standard format
        "{0:D2}",    // integer format on a float
        "{0:F100}",  // precision beyond 99
        "{0:0.0E+0}", "{a}", "{ 0}", "{0,}", "{0;x}", "{-1}", "{0", "a}b", "{x{0}",
    };
    for (const char* text : texts) {
        // Declared inside the loop so that a warning raised for an earlier text cannot satisfy the
        // check for a later one.
        testing_support::LogCapture log;
        const std::string out = Format(text, 1.5);
        // The one text that also holds a valid placeholder: the stray "{x" is kept and {0} is
        // still replaced by 1.5.
        if (std::string(text) == "{x{0}") {
            EXPECT_EQ(out, "{x1.5");
        } else {
            EXPECT_EQ(out, text);
        }
        EXPECT_GE(log.Count(LogType::Warning), 1u) << text;
    }
}

// German swaps the two separators, so locale-dependent code would return "1.234,50" for the first
// value.
TEST(Format, IgnoresTheProcessLocale) {
    // A default-constructed locale is a copy of the current global one, so it must be taken before
    // the switch.
    std::locale previous;
    try {
        // The named constructor throws before global() is entered, so skipping leaves nothing to
        // restore.
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    // Only the formatting runs under the German locale; the results are kept and compared after it
    // is restored.
    const std::string grouped = Format("{0:N2}", 1234.5);
    const std::string shortest = Format("{0}", 0.5f);
    const std::string custom = Format("{0:0.00}", 2.25);
    std::locale::global(previous);
    // Installing a named C++ locale also changes the C library's locale, so that one is set back
    // explicitly, whatever name the previous locale had.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(grouped, "1,234.50");
    EXPECT_EQ(shortest, "0.5");
    EXPECT_EQ(custom, "2.25");
}

}  // namespace
}  // namespace engine::testing
