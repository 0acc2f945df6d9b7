#pragma once
// A language value: the engine's system language extended by languages the engine lacks
// (flags above SysFlagSeparator), with its English name, its own name and its ISO 639-1
// code. 45 constant entries; two values are equal when their flags are.
//
//   SystemLanguageExtend::CreateFrom("English").Code      // "en"
//   SystemLanguageExtend::FromInt32(SystemLanguageExtend::ExtMalay) == SystemLanguageExtend::Malay
#include <any>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/SystemLanguage.h"

namespace Fernvale {

class SystemLanguageExtend {
public:
    static constexpr std::int32_t SysFlagSeparator = 0x0F000000;
    static constexpr std::int32_t ExtHindi = 0x0F000001;
    static constexpr std::int32_t ExtMalay = 0x0F000002;

    // The English name; none for an engine number the enumeration does not define.
    std::optional<std::string> Name;
    // The language's own name for itself.
    std::optional<std::string> LocalName;
    // The two-letter code, or "".
    std::string Code;

    // A null local name takes the name.
    SystemLanguageExtend(std::int32_t flag, std::optional<std::string> name, std::optional<std::string> localName,
                         std::string code);
    // The engine's value: its member name as both names, no code.
    explicit SystemLanguageExtend(engine::SystemLanguage language);

    std::int32_t Flag() const { return _flag; }

    // The flag when it is an engine number (below ExtHindi as unsigned), else Unknown.
    engine::SystemLanguage ToSystemLanguage() const;
    // 0 to 41 and 43: the table's entry; any other number, Hindi 42 too, a value of its own.
    static SystemLanguageExtend FromSystemLanguage(engine::SystemLanguage language);
    std::int32_t ToInt32() const { return _flag; }
    // Negative: Unknown; up to SysFlagSeparator: as an engine number; ExtHindi, ExtMalay:
    // their entries; anything larger: Unknown.
    static SystemLanguageExtend FromInt32(std::int32_t value);

    explicit operator engine::SystemLanguage() const { return ToSystemLanguage(); }
    explicit operator std::int32_t() const { return _flag; }

    // The entry whose Name is `name` exactly; otherwise std::invalid_argument("Unknown
    // language: <name>") when throwErrorName, else Unknown.
    static SystemLanguageExtend CreateFrom(std::string_view name, bool throwErrorName);

    friend bool operator==(const SystemLanguageExtend& a, const SystemLanguageExtend& b) { return a._flag == b._flag; }
    friend bool operator==(const SystemLanguageExtend& a, std::int32_t flag) { return a._flag == flag; }

    // True for an engine::SystemLanguage or a SystemLanguageExtend of the same flag.
    bool Equals(const std::any& other) const;
    std::int32_t GetHashCode() const { return _flag; }
    // Name, "" when there is none.
    std::string ToString() const { return Name.value_or(std::string()); }

    // Every constant entry in table order.
    static std::span<const SystemLanguageExtend* const> Entries();

    static const SystemLanguageExtend Afrikaans;
    static const SystemLanguageExtend Arabic;
    static const SystemLanguageExtend Basque;
    static const SystemLanguageExtend Belarusian;
    static const SystemLanguageExtend Bulgarian;
    static const SystemLanguageExtend Catalan;
    static const SystemLanguageExtend Chinese;
    static const SystemLanguageExtend Czech;
    static const SystemLanguageExtend Danish;
    static const SystemLanguageExtend Dutch;
    static const SystemLanguageExtend English;
    static const SystemLanguageExtend Estonian;
    static const SystemLanguageExtend Faroese;
    static const SystemLanguageExtend Finnish;
    static const SystemLanguageExtend French;
    static const SystemLanguageExtend German;
    static const SystemLanguageExtend Greek;
    static const SystemLanguageExtend Hebrew;
    static const SystemLanguageExtend Hungarian;
    static const SystemLanguageExtend Icelandic;
    static const SystemLanguageExtend Indonesian;
    static const SystemLanguageExtend Italian;
    static const SystemLanguageExtend Japanese;
    static const SystemLanguageExtend Korean;
    static const SystemLanguageExtend Latvian;
    static const SystemLanguageExtend Lithuanian;
    static const SystemLanguageExtend Norwegian;
    static const SystemLanguageExtend Polish;
    static const SystemLanguageExtend Portuguese;
    static const SystemLanguageExtend Romanian;
    static const SystemLanguageExtend Russian;
    static const SystemLanguageExtend SerboCroatian;
    static const SystemLanguageExtend Slovak;
    static const SystemLanguageExtend Slovenian;
    static const SystemLanguageExtend Spanish;
    static const SystemLanguageExtend Swedish;
    static const SystemLanguageExtend Thai;
    static const SystemLanguageExtend Turkish;
    static const SystemLanguageExtend Ukrainian;
    static const SystemLanguageExtend Vietnamese;
    static const SystemLanguageExtend ChineseSimplified;
    static const SystemLanguageExtend ChineseTraditional;
    static const SystemLanguageExtend Unknown;
    static const SystemLanguageExtend Hindi;
    static const SystemLanguageExtend Malay;

private:
    std::int32_t _flag;
};

}  // namespace Fernvale
