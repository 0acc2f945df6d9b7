#pragma once
// The game's languages, identified everywhere by name ("English", "PortuguesePortugal"):
// the stored language setting, dictionary folders and files, fonts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tallmoor {

enum class Language : std::int32_t {
    English = 0,
    German = 1,
    French = 2,
    ChineseSimplified = 3,
    Japanese = 4,
    ChineseTraditional = 5,
    Russian = 6,
    Spanish = 7,
    Korean = 8,
    PortuguesePortugal = 9,
    Vietnamese = 10,
    Indonesian = 11,
    Hindi = 12,
    Thai = 13,
    Malaysian = 14,
    Italian = 15,
    Arabic = 16,
    Turkish = 17,
    Polish = 18,
};

// Every language in value order.
const std::array<Language, 19>& AllLanguages();

// The name; a value outside the list reads as its number, as the phone's enum text does.
std::string ToString(Language language);

// The language of exactly that name (case-sensitive); nothing for any other text.
std::optional<Language> ParseLanguage(std::string_view name);

}  // namespace Tallmoor
