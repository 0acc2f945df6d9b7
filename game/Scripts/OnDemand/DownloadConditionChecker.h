#pragma once
// Whether a background download of a pack may start now: the story and
// spot-the-difference packs wait until the player is about to need them.
#include <string>

namespace Tallmoor {

class DownloadConditionChecker {
public:
    static bool ShouldDownload(const std::string& name);
};

}  // namespace Tallmoor
