#pragma once
// The format of the dictionary files: the localization module hands each file's text to
// its helper, which adds the entries through Localization::AddRawString.
#include <any>
#include <string>

namespace framework {

class ILocalizationHelper {
public:
    virtual ~ILocalizationHelper() = default;
    // False (or a throw) makes the read a failure.
    virtual bool ParseData(const std::string& dictionaryString, const std::any& userData) = 0;
};

// Knows no format: every text it is given fails to parse. Games derive their own.
class DefaultLocalizationHelper : public ILocalizationHelper {
public:
    bool ParseData(const std::string& dictionaryString, const std::any& userData) override;
};

}  // namespace framework
