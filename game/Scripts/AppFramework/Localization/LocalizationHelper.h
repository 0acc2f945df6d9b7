#pragma once
// The game's side of localization: which language to use when the player has chosen none.
#include <vector>

#include "game/Scripts/AppFramework/Localization/Language.h"

namespace Tallmoor {

class LocalizationHelper {
public:
    // Languages never offered or chosen by default. Empty; nothing adds to it.
    static inline std::vector<Language> BLACK_LANGUAGE{};

    // The device language when the game has it by the framework's name for it (exactly),
    // else English; a blacklisted one is English too.
    static Language GetDefaultLanguage();
};

}  // namespace Tallmoor
