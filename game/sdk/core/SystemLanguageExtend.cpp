/*
 * Builds the fixed language table and converts between engine numbers, raw integers, names and
 * table entries. FromInt32 sorts a raw number into ranges and hands the engine range to
 * FromSystemLanguage, which indexes ENTRIES or makes a value outside the table; CreateFrom
 * searches the same table by name. Results are copies, and a copy equals its entry because
 * comparison looks at the flag alone. The entries are built during static initialisation, so
 * static initialisers in other files cannot count on them.
 */
#include "game/sdk/core/SystemLanguageExtend.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace Fernvale {

using L = SystemLanguageExtend;

// Name is declared before LocalName and so is initialised first, which lets LocalName fall back to
// it; swapping the two fields in the class would make the fallback read an unbuilt Name.
SystemLanguageExtend::SystemLanguageExtend(std::int32_t flag, std::optional<std::string> name,
                                           std::optional<std::string> localName, std::string code)
    : Name(std::move(name)), LocalName(localName ? std::move(localName) : Name), Code(std::move(code)), _flag(flag) {}

namespace {

// A null name becomes an empty optional, because building a std::string from a null pointer is
// undefined.
std::optional<std::string> EngineName(engine::SystemLanguage language) {
    const char* name = engine::SystemLanguageName(language);
    return name ? std::optional<std::string>(name) : std::nullopt;
}

}  // namespace

SystemLanguageExtend::SystemLanguageExtend(engine::SystemLanguage language)
    : SystemLanguageExtend(static_cast<std::int32_t>(language), EngineName(language), EngineName(language), "") {}

// One line per entry, in the order they are made.
const L L::Afrikaans{0, "Afrikaans", "Afrikaans", "af"};
const L L::Arabic{1, "Arabic", "العربية", "ar"};
const L L::Basque{2, "Basque", "euskara", "eu"};
const L L::Belarusian{3, "Belarusian", "беларуская мова", "be"};
const L L::Bulgarian{4, "Bulgarian", "български език", "bg"};
const L L::Catalan{5, "Catalan", "català, valencià", "ca"};
const L L::Chinese{6, "Chinese", "汉语", "zh"};
const L L::Czech{7, "Czech", "čeština", "cs"};
const L L::Danish{8, "Danish", "Danish", "da"};
const L L::Dutch{9, "Dutch", "Nederlands, Vlaams", "nl"};
const L L::English{10, "English", "English", "en"};
const L L::Estonian{11, "Estonian", "esti keel", "et"};
const L L::Faroese{12, "Faroese", "føroyskt", "fo"};
const L L::Finnish{13, "Finnish", "suomi", "fi"};
const L L::French{14, "French", "français", "fr"};
const L L::German{15, "German", "Deutsch", "de"};
const L L::Greek{16, "Greek", "ελληνικά", "el"};
const L L::Hebrew{17, "Hebrew", "עברית", "he"};
const L L::Hungarian{18, "Hungarian", "magyar", "hu"};
const L L::Icelandic{19, "Icelandic", "Íslenska", "is"};
const L L::Indonesian{20, "Indonesian", "Bahasa Indonesia", "id"};
const L L::Italian{21, "Italian", "Italiano", "it"};
const L L::Japanese{22, "Japanese", "日本語", "ja"};
const L L::Korean{23, "Korean", "한국어", "ko"};
const L L::Latvian{24, "Latvian", "latviešu valoda", "lv"};
const L L::Lithuanian{25, "Lithuanian", "lietuvių kalba", "lt"};
const L L::Norwegian{26, "Norwegian", "Norsk", "nn"};
const L L::Polish{27, "Polish", "język polski", "pl"};
const L L::Portuguese{28, "Portuguese", "Português", "pt"};
const L L::Romanian{29, "Romanian", "Română", "ro"};
const L L::Russian{30, "Russian", "русский", "ru"};
const L L::SerboCroatian{31, "SerboCroatian", "српски језик", "sr"};
const L L::Slovak{32, "Slovak", "Slovenčina", "sk"};
const L L::Slovenian{33, "Slovenian", "Slovenski jezik", "sl"};
const L L::Spanish{34, "Spanish", "Español", "es"};
const L L::Swedish{35, "Swedish", "Svenska", "sv"};
const L L::Thai{36, "Thai", "ไทย", "th"};
const L L::Turkish{37, "Turkish", "Türkçe", "tr"};
const L L::Ukrainian{38, "Ukrainian", "Українська", "uk"};
const L L::Vietnamese{39, "Vietnamese", "Tiếng Việt", "vi"};
// Shares the code "zh" with Chinese and ChineseTraditional, so Code does not tell these entries
// apart; the flag and Name do.
const L L::ChineseSimplified{40, "ChineseSimplified", "简体中文", "zh"};
const L L::ChineseTraditional{41, "ChineseTraditional", "繁體中文", "zh"};
// Flag 43 sits at index 42, since no entry has flag 42; from here on position and flag differ.
const L L::Unknown{43, "Unknown", "Unknown", ""};
const L L::Hindi{ExtHindi, "Hindi", "हिन्दी", "hi"};
const L L::Malay{ExtMalay, "Malay", "Melayu Malaysia", "ms"};

namespace {

// Holds addresses, not values, so it can be constexpr although the entries are built at run time.
// New entries belong after the first 42, because FromSystemLanguage uses the number as the index.
constexpr std::array<const L*, 45> ENTRIES{
    &L::Afrikaans,
    &L::Arabic,
    &L::Basque,
    &L::Belarusian,
    &L::Bulgarian,
    &L::Catalan,
    &L::Chinese,
    &L::Czech,
    &L::Danish,
    &L::Dutch,
    &L::English,
    &L::Estonian,
    &L::Faroese,
    &L::Finnish,
    &L::French,
    &L::German,
    &L::Greek,
    &L::Hebrew,
    &L::Hungarian,
    &L::Icelandic,
    &L::Indonesian,
    &L::Italian,
    &L::Japanese,
    &L::Korean,
    &L::Latvian,
    &L::Lithuanian,
    &L::Norwegian,
    &L::Polish,
    &L::Portuguese,
    &L::Romanian,
    &L::Russian,
    &L::SerboCroatian,
    &L::Slovak,
    &L::Slovenian,
    &L::Spanish,
    &L::Swedish,
    &L::Thai,
    &L::Turkish,
    &L::Ukrainian,
    &L::Vietnamese,
    &L::ChineseSimplified,
    &L::ChineseTraditional,
    &L::Unknown,
    &L::Hindi,
    &L::Malay,
};

}  // namespace

std::span<const L* const> SystemLanguageExtend::Entries() { return ENTRIES; }

engine::SystemLanguage SystemLanguageExtend::ToSystemLanguage() const {
    // The unsigned cast turns negatives into large numbers, so one comparison rejects both ends:
    // -1 becomes 0xFFFFFFFF and gives Unknown, as do Hindi and Malay.
    if (static_cast<std::uint32_t>(_flag) < static_cast<std::uint32_t>(ExtHindi))
        return static_cast<engine::SystemLanguage>(_flag);
    return engine::SystemLanguage::Unknown;
}

SystemLanguageExtend SystemLanguageExtend::FromSystemLanguage(engine::SystemLanguage language) {
    const auto value = static_cast<std::int32_t>(language);
    // The first 42 entries are the engine's numbers 0 to 41 in order.
    if (value >= 0 && value <= 41) return *ENTRIES[static_cast<std::size_t>(value)];
    if (language == engine::SystemLanguage::Unknown) return Unknown;
    // Keeps the number as the flag instead of folding it into Unknown: 42 gives a value with flag
    // 42, an empty Code and the engine's name for it, if there is one.
    return SystemLanguageExtend(language);
}

SystemLanguageExtend SystemLanguageExtend::FromInt32(std::int32_t value) {
    if (value < 0) return Unknown;
    // The bound is inclusive: 0x0F000000 itself still goes the engine way, and the next number is
    // ExtHindi.
    if (value <= SysFlagSeparator) return FromSystemLanguage(static_cast<engine::SystemLanguage>(value));
    if (value == ExtHindi) return Hindi;
    if (value == ExtMalay) return Malay;
    return Unknown;
}

SystemLanguageExtend SystemLanguageExtend::CreateFrom(std::string_view name, bool throwErrorName) {
    for (const L* entry : ENTRIES) {
        // Compares Name alone and minds case, so "english" or the local name "suomi" matches
        // nothing.
        if (entry->Name == name) return *entry;
    }
    if (throwErrorName) throw std::invalid_argument("Unknown language: " + std::string(name));
    return Unknown;
}

bool SystemLanguageExtend::Equals(const std::any& other) const {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the two
    // types can be tried in turn; a plain std::int32_t matches neither and gives false.
    if (const auto* language = std::any_cast<engine::SystemLanguage>(&other))
        return static_cast<std::int32_t>(*language) == _flag;
    if (const auto* value = std::any_cast<SystemLanguageExtend>(&other)) return value->_flag == _flag;
    return false;
}

}  // namespace Fernvale
