#pragma once
// The eight on-demand asset packs: each pack's name is the key of its project_setting
// bool node (true while the pack is on the device), and main levels map to packs by
// their origin number.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/Scripts/Settings/SettingNode/SettingNodeBool.h"

namespace Tallmoor {

class SubpackageConfig {
public:
    // Pack name -> node, in the order the packs were added.
    using Map = std::vector<std::pair<std::string, SettingNodeBool*>>;

    static const Map& PackageSettingsMap();
    // None for an unknown name.
    static SettingNodeBool* GetPackageSetting(const std::string& name);
    static bool IsValidPackage(const std::string& name);
    // The pack node of a main level by origin number; none for a level that needs no pack
    // (a line of LEVEL_SORT_REPLACE_ORIGINAL, 1-50, outside 1-350).
    static SettingNodeBool* GetSettingByGameLevel(int level);
    // The node's key, or none.
    static std::optional<std::string> GetPackageNameByGameLevel(int level);
};

}  // namespace Tallmoor
