#pragma once
// The game's side of localization: which language to use when the player has chosen none,
// the YAML dictionary files of each language, and one font per language for the legacy
// text components.
#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/graphics/Font.h"
#include "framework/localization/ILocalizationHelper.h"
#include "game/Scripts/AppFramework/Localization/Language.h"

namespace Tallmoor {

// The most the dictionaries of one language flatten to (a few nested aliases can stand for
// millions of entries): keys visited, and bytes of keys and texts.
struct DictionaryBudget {
    static constexpr std::size_t MaxEntries = 100000;
    static constexpr std::size_t MaxBytes = 8u << 20;
    std::size_t entries = MaxEntries;
    std::size_t bytes = MaxBytes;
    bool exceeded = false;  // the entries that fit were kept, the rest left out
};

class LocalizationHelper : public framework::DefaultLocalizationHelper {
public:
    // Languages never offered or chosen by default. Empty; nothing adds to it.
    static inline std::vector<Language> BLACK_LANGUAGE{};

    static inline const std::string LocalizationPath = "Assets/ResourcesBundle/Localization";
    static inline const std::array<std::string, 2> FileNames{LocalizationPath + "/{0}/{0}.yml.txt",
                                                             LocalizationPath + "/{0}/{0}_GameLevel.yml.txt"};
    static constexpr const char* DEFAULT_FONT = "Assets/ResourcesBundle/Fonts/CurrentFont.ttf";
    // Language name -> its font; a null entry is a language whose asset was not a font.
    static inline std::map<std::string, engine::Ref<engine::Font>> Fonts{};

    // The device language when the game has it by the framework's name for it (exactly),
    // else English; a blacklisted one is English too.
    static Language GetDefaultLanguage();

    // Starts the font loads; returns at once.
    static void LoadFonts();
    // Empties the dictionary and starts reading the current language's five files (the
    // language's own first, Default last); returns at once.
    static void LoadData();
    // The five files of a language, in reading order.
    static std::array<std::string, 5> DictionaryFiles(const std::string& language);

    using Budget = DictionaryBudget;
    static constexpr std::size_t MaxEntries = DictionaryBudget::MaxEntries;
    static constexpr std::size_t MaxBytes = DictionaryBudget::MaxBytes;

    // Adds the flattened entries of one YAML dictionary. Throws std::runtime_error, having
    // added nothing, for a text that is not YAML, whose first document is no mapping, or
    // whose later documents do not read. Beyond the language's budget (counted from the
    // first file read into an empty dictionary) the rest is left out with one warning.
    bool ParseData(const std::string& dictionaryString, const std::any& userData) override;

    // (dotted key, text) for every leaf of a YAML mapping text, in document order, as far
    // as `budget` reaches. Throws as ParseData.
    static std::vector<std::pair<std::string, std::string>> Flatten(const std::string& yamlText, Budget& budget);
    static std::vector<std::pair<std::string, std::string>> Flatten(const std::string& yamlText) {
        Budget budget;
        return Flatten(yamlText, budget);
    }

    // The instance the framework parses with.
    static LocalizationHelper& Instance();

private:
    // Which LoadData a read belongs to: reads still queued from an earlier language are
    // dropped, so a quick second switch cannot leave the first language's texts winning.
    static inline std::uint64_t loadGeneration = 0;
    // What the current language may still add.
    static inline Budget languageBudget{};
};

}  // namespace Tallmoor
