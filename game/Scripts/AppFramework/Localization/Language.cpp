/*
 * Converts between language values and their names through one table indexed by value, so the
 * table's order must match the enum's numbering.
 */
#include "game/Scripts/AppFramework/Localization/Language.h"

#include <iterator>
#include <string>

namespace Tallmoor {

namespace {

// In value order: NAMES[v] is the name of value v.
constexpr const char* NAMES[] = {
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
// Stops the build when the name count changes, but cannot notice two names swapped.
static_assert(std::size(NAMES) == 19);

}  // namespace

const std::array<Language, 19>& AllLanguages() {
    static const std::array<Language, 19> all = [] {
        std::array<Language, 19> a{};
        for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<Language>(i);
        return a;
    }();
    return all;
}

std::string ToString(Language language) {
    const auto v = static_cast<std::int32_t>(language);
    // Keeps the index inside the table: 18 gives "Polish", while 19 or -1 falls through to its
    // digits.
    if (v >= 0 && v < static_cast<std::int32_t>(std::size(NAMES))) return NAMES[v];
    return std::to_string(v);
}

std::optional<Language> ParseLanguage(std::string_view name) {
    for (std::size_t i = 0; i < std::size(NAMES); ++i) {
        // The matching index is itself the value: "French" matches at i = 2.
        if (name == NAMES[i]) return static_cast<Language>(i);
    }
    return std::nullopt;
}

}  // namespace Tallmoor
