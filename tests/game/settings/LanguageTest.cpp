/*
 * Checks the two-way mapping between languages and their names, and the choice of a starting
 * language from the phone's locale. The locale is edited between calls and the default is asked
 * for again each time. The blacklist is static state shared by the whole process, so the test that
 * fills it must empty it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "game/Scripts/AppFramework/Localization/Language.h"
#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"
#include "tests/support/PhoneTest.h"

namespace language_test {
namespace {

using Tallmoor::Language;
using Tallmoor::LocalizationHelper;

using LanguageTest = testing_support::PhoneTest;

TEST_F(LanguageTest, NamesAndValuesMatchBothWays) {
    // Listed in the order of the enum's numbers: index 0 is English, index 3 ChineseSimplified,
    // index 18 Polish.
    const std::vector<std::string> names = {
        "English",    "German",
        "French",     "ChineseSimplified",
        "Japanese",   "ChineseTraditional",
        "Russian",    "Spanish",
        "Korean",     "PortuguesePortugal",
        "Vietnamese", "Indonesian",
        "Hindi",      "Thai",
        "Malaysian",  "Italian",
        "Arabic",     "Turkish",
        "Polish",
    };
    // Fatal on a mismatch, because the loop indexes AllLanguages() by the positions of names.
    ASSERT_EQ(Tallmoor::AllLanguages().size(), names.size());
    for (std::size_t v = 0; v < names.size(); ++v) {
        const Language language = Tallmoor::AllLanguages()[v];
        EXPECT_EQ(static_cast<int>(language), static_cast<int>(v));
        EXPECT_EQ(Tallmoor::ToString(language), names[v]);
        EXPECT_EQ(Tallmoor::ParseLanguage(names[v]), language);
    }
    EXPECT_EQ(Tallmoor::ParseLanguage("english"), std::nullopt) << "names are case-sensitive";
    EXPECT_EQ(Tallmoor::ParseLanguage("0"), std::nullopt);
    // 19 is one past the last value, 18. Such a value prints as its digits, yet digits do not
    // parse back, as the check on "0" shows.
    EXPECT_EQ(Tallmoor::ToString(static_cast<Language>(19)), "19");
}

TEST_F(LanguageTest, TheDefaultIsTheDeviceLanguageWhenTheGameHasIt) {
    // Having a language is not enough: Hindi and Malaysian are in the game's list, yet their
    // locales give English. Region or script decides for Portuguese and Chinese, while a bare "de"
    // is enough for German.
    const std::vector<std::pair<std::string, Language>> cases = {
        {"pt-PT", Language::PortuguesePortugal},
        {"pt-BR", Language::English},  // the framework's PortugueseBrazil
        {"hi-IN", Language::English},
        {"ms-MY", Language::English},  // no framework name
        {"nl-NL", Language::English},
        {"zh-Hans-CN", Language::ChineseSimplified},
        {"zh-TW", Language::ChineseTraditional},
        {"ja-JP", Language::Japanese},
        {"in-ID", Language::Indonesian},
        {"de", Language::German},
        {"en-GB", Language::English},
        {"tr-TR", Language::Turkish},
    };
    for (const auto& c : cases) {
        device::Phone::Edit([&](device::PhoneScript& s) { s.locale = c.first; });
        EXPECT_EQ(LocalizationHelper::GetDefaultLanguage(), c.second) << c.first;
    }
}

TEST_F(LanguageTest, ABlacklistedDeviceLanguageStartsInEnglish) {
    EXPECT_TRUE(LocalizationHelper::BLACK_LANGUAGE.empty());
    device::Phone::Edit([](device::PhoneScript& s) { s.locale = "ja-JP"; });
    LocalizationHelper::BLACK_LANGUAGE.push_back(Language::Japanese);
    const Language chosen = LocalizationHelper::GetDefaultLanguage();
    // Emptied before the check, so later tests find the list as this one did.
    LocalizationHelper::BLACK_LANGUAGE.clear();
    EXPECT_EQ(chosen, Language::English);
}

}  // namespace
}  // namespace language_test
