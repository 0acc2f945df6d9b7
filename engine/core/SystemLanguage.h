/*
 * Maps each language number to its member name through one table lookup that can also run at
 * compile time. The enumeration and the table are tied only by position, so a change to one needs
 * the same change in the other.
 */
#pragma once
// The engine's system-language enumeration, with its numbers and member names.
#include <array>
#include <cstdint>

namespace engine {

enum class SystemLanguage : std::int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    // Chinese has three separate members, 6, 40 and 41, so a test for one of them does not match
    // the others.
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Hindi = 42,
    // A defined number like the rest: 43 gives the name "Unknown", while 44 gives nullptr.
    Unknown = 43,
};

// The member name of `language` ("English"); nullptr for a number the enumeration does
// not define.
constexpr const char* SystemLanguageName(SystemLanguage language) {
    // Entry i names the member numbered i, hence 44 entries for 0 to 43. With too few names the
    // tail would be nullptr; with too many it would not compile.
    constexpr std::array<const char*, 44> names{
        "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
        "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
        "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
        "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
        "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
        "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
        "Hindi",      "Unknown",
    };
    // Kept signed, so that a negative number cast to the enumeration fails the lower bound below:
    // 10 gives "English", -1 gives nullptr.
    const auto index = static_cast<std::int32_t>(language);
    return index >= 0 && index < static_cast<std::int32_t>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

}  // namespace engine
