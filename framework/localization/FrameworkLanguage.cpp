/*
 * Maps locale tags to FrameworkLanguage values, and those values to their names. A tag is cut into
 * lower-case subtags, and script and region are picked out of what follows the language. Chinese,
 * Portuguese and Serbian are then decided by rules, and other languages are looked up in a table
 * of codes. Both lookups are linear scans over constant tables, so nothing needs setting up first,
 * and both fall back to Unspecified.
 */
#include "framework/localization/FrameworkLanguage.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace framework {

namespace {

struct Named {
    FrameworkLanguage language;
    const char* name;
};

// A new enum value needs a row here as well; without one, FrameworkLanguageName reports it as
// "Unspecified".
constexpr Named NAMES[] = {
    {FrameworkLanguage::Unspecified, "Unspecified"},
    {FrameworkLanguage::Afrikaans, "Afrikaans"},
    {FrameworkLanguage::Albanian, "Albanian"},
    {FrameworkLanguage::Arabic, "Arabic"},
    {FrameworkLanguage::Basque, "Basque"},
    {FrameworkLanguage::Belarusian, "Belarusian"},
    {FrameworkLanguage::Bulgarian, "Bulgarian"},
    {FrameworkLanguage::Catalan, "Catalan"},
    {FrameworkLanguage::ChineseSimplified, "ChineseSimplified"},
    {FrameworkLanguage::ChineseTraditional, "ChineseTraditional"},
    {FrameworkLanguage::Croatian, "Croatian"},
    {FrameworkLanguage::Czech, "Czech"},
    {FrameworkLanguage::Danish, "Danish"},
    {FrameworkLanguage::Dutch, "Dutch"},
    {FrameworkLanguage::English, "English"},
    {FrameworkLanguage::Estonian, "Estonian"},
    {FrameworkLanguage::Faroese, "Faroese"},
    {FrameworkLanguage::Finnish, "Finnish"},
    {FrameworkLanguage::French, "French"},
    {FrameworkLanguage::Georgian, "Georgian"},
    {FrameworkLanguage::German, "German"},
    {FrameworkLanguage::Greek, "Greek"},
    {FrameworkLanguage::Hebrew, "Hebrew"},
    {FrameworkLanguage::Hungarian, "Hungarian"},
    {FrameworkLanguage::Icelandic, "Icelandic"},
    {FrameworkLanguage::Indonesian, "Indonesian"},
    {FrameworkLanguage::Italian, "Italian"},
    {FrameworkLanguage::Japanese, "Japanese"},
    {FrameworkLanguage::Korean, "Korean"},
    {FrameworkLanguage::Latvian, "Latvian"},
    {FrameworkLanguage::Lithuanian, "Lithuanian"},
    {FrameworkLanguage::Macedonian, "Macedonian"},
    {FrameworkLanguage::Norwegian, "Norwegian"},
    {FrameworkLanguage::Persian, "Persian"},
    {FrameworkLanguage::Polish, "Polish"},
    {FrameworkLanguage::PortugueseBrazil, "PortugueseBrazil"},
    {FrameworkLanguage::PortuguesePortugal, "PortuguesePortugal"},
    {FrameworkLanguage::Romanian, "Romanian"},
    {FrameworkLanguage::Russian, "Russian"},
    {FrameworkLanguage::SerbianCyrillic, "SerbianCyrillic"},
    {FrameworkLanguage::SerbianLatin, "SerbianLatin"},
    {FrameworkLanguage::Slovak, "Slovak"},
    {FrameworkLanguage::Slovenian, "Slovenian"},
    {FrameworkLanguage::Spanish, "Spanish"},
    {FrameworkLanguage::Swedish, "Swedish"},
    {FrameworkLanguage::Thai, "Thai"},
    {FrameworkLanguage::Turkish, "Turkish"},
    {FrameworkLanguage::Ukrainian, "Ukrainian"},
    {FrameworkLanguage::Vietnamese, "Vietnamese"},
};

// One language may have several codes, such as "he" and the older "iw" for Hebrew, or "nb", "nn"
// and "no" for Norwegian. The code is compared with a subtag that is already lowered, so an
// upper-case entry would never match.
struct Coded {
    const char* code;  // ISO 639 language subtag, lower case
    FrameworkLanguage language;
};

// Chinese, Portuguese and Serbian depend on script or region and are decided apart.
constexpr Coded CODES[] = {
    {"af", FrameworkLanguage::Afrikaans},  {"sq", FrameworkLanguage::Albanian},   {"ar", FrameworkLanguage::Arabic},
    {"eu", FrameworkLanguage::Basque},     {"be", FrameworkLanguage::Belarusian}, {"bg", FrameworkLanguage::Bulgarian},
    {"ca", FrameworkLanguage::Catalan},    {"hr", FrameworkLanguage::Croatian},   {"cs", FrameworkLanguage::Czech},
    {"da", FrameworkLanguage::Danish},     {"nl", FrameworkLanguage::Dutch},      {"en", FrameworkLanguage::English},
    {"et", FrameworkLanguage::Estonian},   {"fo", FrameworkLanguage::Faroese},    {"fi", FrameworkLanguage::Finnish},
    {"fr", FrameworkLanguage::French},     {"ka", FrameworkLanguage::Georgian},   {"de", FrameworkLanguage::German},
    {"el", FrameworkLanguage::Greek},      {"he", FrameworkLanguage::Hebrew},     {"iw", FrameworkLanguage::Hebrew},
    {"hu", FrameworkLanguage::Hungarian},  {"is", FrameworkLanguage::Icelandic},  {"id", FrameworkLanguage::Indonesian},
    {"in", FrameworkLanguage::Indonesian}, {"it", FrameworkLanguage::Italian},    {"ja", FrameworkLanguage::Japanese},
    {"ko", FrameworkLanguage::Korean},     {"lv", FrameworkLanguage::Latvian},    {"lt", FrameworkLanguage::Lithuanian},
    {"mk", FrameworkLanguage::Macedonian}, {"nb", FrameworkLanguage::Norwegian},  {"nn", FrameworkLanguage::Norwegian},
    {"no", FrameworkLanguage::Norwegian},  {"fa", FrameworkLanguage::Persian},    {"pl", FrameworkLanguage::Polish},
    {"ro", FrameworkLanguage::Romanian},   {"ru", FrameworkLanguage::Russian},    {"sk", FrameworkLanguage::Slovak},
    {"sl", FrameworkLanguage::Slovenian},  {"es", FrameworkLanguage::Spanish},    {"sv", FrameworkLanguage::Swedish},
    {"th", FrameworkLanguage::Thai},       {"tr", FrameworkLanguage::Turkish},    {"uk", FrameworkLanguage::Ukrainian},
    {"vi", FrameworkLanguage::Vietnamese},
};

// Starts with one empty part, so the result has at least one element even for an empty tag and the
// caller may read parts[0] unchecked. "pt_BR" gives "pt" and "br"; two separators in a row give an
// empty part between them.
std::vector<std::string> LowerSubtags(std::string_view tag) {
    std::vector<std::string> parts(1);
    for (const char c : tag) {
        if (c == '-' || c == '_') {
            parts.emplace_back();
        } else {
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // values, which a plain char can hold for non-ASCII bytes.
            parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return parts;
}

}  // namespace

// The returned pointer refers to a string literal, so it stays valid for the whole run and must
// not be freed.
const char* FrameworkLanguageName(FrameworkLanguage language) {
    for (const Named& n : NAMES) {
        if (n.language == language) return n.name;
    }
    return "Unspecified";
}

// Trace of "zh-Hant-TW": the parts are "zh", "hant" and "tw"; "hant" has four characters and
// becomes the script, "tw" has two and becomes the region, and the Chinese branch answers
// ChineseTraditional from the script alone.
FrameworkLanguage FrameworkLanguageFromTag(std::string_view tag) {
    const std::vector<std::string> parts = LowerSubtags(tag);
    const std::string& language = parts[0];
    std::string script;
    std::string region;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        // In "en-x-us" the loop stops at "x", so "us" is not mistaken for a region.
        if (p.size() == 1) break;  // extensions and private use follow
        // A script counts only before the region, and the first one found is kept.
        if (p.size() == 4 && script.empty() && region.empty()) {
            script = p;
        } else if ((p.size() == 2 || (p.size() == 3 && std::isdigit(static_cast<unsigned char>(p[0])))) &&
                   region.empty()) {
            // A region is two characters, or three starting with a digit as in "es-419". The digit
            // test keeps three-letter subtags, such as the "yue" of "zh-yue", from being taken for
            // one. Subtags of other shapes are passed over.
            region = p;
        }
    }
    // The script outranks the region: "zh-Hans-TW" is Simplified although "zh-TW" is Traditional.
    if (language == "zh") {
        if (script == "hant") return FrameworkLanguage::ChineseTraditional;
        if (script == "hans") return FrameworkLanguage::ChineseSimplified;
        if (region == "tw" || region == "hk" || region == "mo") return FrameworkLanguage::ChineseTraditional;
        return FrameworkLanguage::ChineseSimplified;
    }
    if (language == "pt") {
        // A bare "pt" has an empty region and so comes out as PortuguesePortugal.
        return region == "br" ? FrameworkLanguage::PortugueseBrazil : FrameworkLanguage::PortuguesePortugal;
    }
    if (language == "sr") {
        // Only an explicit Latin script selects SerbianLatin; a bare "sr" or "sr-RS" is Cyrillic.
        return script == "latn" ? FrameworkLanguage::SerbianLatin : FrameworkLanguage::SerbianCyrillic;
    }
    for (const Coded& c : CODES) {
        if (language == c.code) return c.language;
    }
    // Reached by an empty tag too, since its language part is the empty string and matches no
    // code.
    return FrameworkLanguage::Unspecified;
}

FrameworkLanguage SystemLanguage() { return FrameworkLanguageFromTag(engine::Application::systemLocale()); }

}  // namespace framework
