/*
 * Checks how language tags map to the framework's language names, and which names exist at all.
 * The first test sends each tag through the tag lookup and the name lookup together; the second
 * lists every name up to a fixed enumerator and searches that list.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/localization/FrameworkLanguage.h"

namespace framework_language_test {
namespace {

using framework::FrameworkLanguage;
using framework::FrameworkLanguageFromTag;
using framework::FrameworkLanguageName;

// Case and the kind of separator do not matter. A script outranks a region: zh-HK is Traditional,
// yet zh-Hans-HK is Simplified. In zh-u-nu-hanidec the single letter u opens an extension, so
// nothing after it is a region. The tags in and iw are the old codes for Indonesian and Hebrew.
TEST(FrameworkLanguageTest, TagsNameTheFrameworksLanguages) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"en-US", "English"},
        {"EN_gb", "English"},
        {"pt-PT", "PortuguesePortugal"},
        {"pt", "PortuguesePortugal"},
        {"pt-BR", "PortugueseBrazil"},
        {"zh-Hans", "ChineseSimplified"},
        {"zh-CN", "ChineseSimplified"},
        {"zh", "ChineseSimplified"},
        {"zh-Hant", "ChineseTraditional"},
        {"zh-TW", "ChineseTraditional"},
        {"zh-HK", "ChineseTraditional"},
        {"zh-Hans-HK", "ChineseSimplified"},
        {"zh-u-nu-hanidec", "ChineseSimplified"},
        {"in-ID", "Indonesian"},
        {"iw-IL", "Hebrew"},
        {"sr-Latn-RS", "SerbianLatin"},
        {"nb-NO", "Norwegian"},
        {"hi", "Unspecified"},
        {"hi-IN", "Unspecified"},
        {"ms-MY", "Unspecified"},
        {"", "Unspecified"},
        {"xx", "Unspecified"},
    };
    for (const auto& [tag, name] : cases) {
        EXPECT_EQ(FrameworkLanguageName(FrameworkLanguageFromTag(tag)), name) << tag;
    }
}

TEST(FrameworkLanguageTest, NamesSeventeenOfTheGamesLanguages) {
    const std::vector<std::string> named = {
        "English",    "German",
        "French",     "ChineseSimplified",
        "Japanese",   "ChineseTraditional",
        "Russian",    "Spanish",
        "Korean",     "PortuguesePortugal",
        "Vietnamese", "Indonesian",
        "Thai",       "Italian",
        "Arabic",     "Turkish",
        "Polish",
    };
    std::vector<std::string> all;
    // Casts each number from 0 up to Vietnamese, so an enumerator with a larger value would not be
    // searched.
    for (int v = 0; v <= static_cast<int>(FrameworkLanguage::Vietnamese); ++v) {
        all.push_back(FrameworkLanguageName(static_cast<FrameworkLanguage>(v)));
    }
    for (const auto& name : named) EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;
    // Matches the first test, where the hi and ms tags give Unspecified.
    for (const char* absent : {"Hindi", "Malaysian", "Malay"}) {
        EXPECT_EQ(std::find(all.begin(), all.end(), absent), all.end()) << absent;
    }
}

}  // namespace
}  // namespace framework_language_test
