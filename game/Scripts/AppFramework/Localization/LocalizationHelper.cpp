#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"

#include <algorithm>

#include "framework/localization/FrameworkLanguage.h"

namespace Tallmoor {

Language LocalizationHelper::GetDefaultLanguage() {
    const char* deviceName = framework::FrameworkLanguageName(framework::SystemLanguage());
    const Language language = ParseLanguage(deviceName).value_or(Language::English);
    if (std::find(BLACK_LANGUAGE.begin(), BLACK_LANGUAGE.end(), language) != BLACK_LANGUAGE.end()) {
        return Language::English;
    }
    return language;
}

}  // namespace Tallmoor
