#pragma once
// The sound module: named sound groups ("Music", "Sound"), declared once at start-up.
//
//   Sound::AddSoundGroup("Music");
//   if (SoundGroup* g = Sound::GetSoundGroup("Music")) g->SetMute(true);
//
// Main thread only. A fresh world has no groups.
#include <string>
#include <vector>

#include "framework/sound/SoundGroup.h"

namespace framework {

class Sound {
public:
    // False for an empty name or one already taken.
    static bool AddSoundGroup(const std::string& soundGroupName);
    static bool HasSoundGroup(const std::string& soundGroupName);
    // nullptr when there is no such group.
    static SoundGroup* GetSoundGroup(const std::string& soundGroupName);
    // In the order they were added.
    static std::vector<SoundGroup*> GetAllSoundGroups();
    static int SoundGroupCount();

    static void Reset();
};

}  // namespace framework
