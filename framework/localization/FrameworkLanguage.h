#pragma once
// The device languages the framework has names for, and which of them the device's
// system language is. A language it has no name for is Unspecified (Hindi, Malay, ...).
#include <string_view>

namespace framework {

enum class FrameworkLanguage {
    Unspecified,
    Afrikaans,
    Albanian,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    ChineseSimplified,
    ChineseTraditional,
    Croatian,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    Georgian,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Macedonian,
    Norwegian,
    Persian,
    Polish,
    PortugueseBrazil,
    PortuguesePortugal,
    Romanian,
    Russian,
    SerbianCyrillic,
    SerbianLatin,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

// The framework's name of the language ("PortugueseBrazil", "Unspecified").
const char* FrameworkLanguageName(FrameworkLanguage language);

// The language of a BCP-47 tag ("pt-BR", "zh-Hant-TW", "en", "in-ID"); case and "_" or
// "-" separators do not matter. Chinese without a script is Traditional in Taiwan, Hong
// Kong and Macao, Simplified elsewhere; Portuguese is Brazil's only with the region BR.
FrameworkLanguage FrameworkLanguageFromTag(std::string_view tag);

// The language of engine::Application::systemLocale().
FrameworkLanguage SystemLanguage();

}  // namespace framework
