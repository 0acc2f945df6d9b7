/*
 * Holds back two mode packs until a progress threshold or an unlock flag is met, and lets other
 * names through.
 */
#include "game/Scripts/OnDemand/DownloadConditionChecker.h"

#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"

namespace Tallmoor {

bool DownloadConditionChecker::ShouldDownload(const std::string& name) {
    // Progress 4 waits, 5 passes.
    if (name == "storylevel_pet")
        return PlayerPrefs::GAME_LEVEL_PROGRESS->Value() > 4 || PlayerPrefs::AD_UNLOCK_GAME_MODE->Value()[1];
    // Progress 19 waits, 20 passes.
    if (name == "differencelevel")
        return PlayerPrefs::GAME_LEVEL_PROGRESS->Value() >= 20 || PlayerPrefs::AD_UNLOCK_GAME_MODE->Value()[2];
    return true;
}

}  // namespace Tallmoor
