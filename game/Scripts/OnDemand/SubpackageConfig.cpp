/*
 * Ties pack names, setting nodes and main levels together. PackageSettingsMap fills a list of name
 * and node pairs on first use, and the name lookup and the validity check search it. The level
 * lookup does not use the list: it tests the replacement lines first and then fixed ranges of
 * fifty levels, and a level's pack name is the key of the node found.
 */
#include "game/Scripts/OnDemand/SubpackageConfig.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Engine.h"

#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"

namespace Tallmoor {

namespace {

SettingNodeBool* Node(SettingNodeBool& node) { return &node; }

}  // namespace

const SubpackageConfig::Map& SubpackageConfig::PackageSettingsMap() {
    // Built once per world: a fresh world builds fresh setting tables.
    static Map& map = []() -> Map& {
        static Map m;
        // The hook empties the list but keeps the object, so the static reference stays good and
        // the next call refills it with the current nodes.
        engine::Engine::AddResetHook([] { m.clear(); });
        return m;
    }();
    if (map.empty()) {
        Map& m = map;
        for (SettingNodeBool* node : {
                 Node(ProjectSetting::STORY_LEVEL_PET),
                 Node(ProjectSetting::DIFFERENCE_LEVEL),
                 Node(ProjectSetting::GAME_LEVEL_A51_100),
                 Node(ProjectSetting::GAME_LEVEL_D01_50),
                 Node(ProjectSetting::GAME_LEVEL_B01_50),
                 Node(ProjectSetting::GAME_LEVEL_B51_100),
                 Node(ProjectSetting::GAME_LEVEL_C01_50),
                 Node(ProjectSetting::GAME_LEVEL_C51_100),
             }) {
            m.emplace_back(node->originalKey, node);
        }
    }
    return map;
}

SettingNodeBool* SubpackageConfig::GetPackageSetting(const std::string& name) {
    const Map& map = PackageSettingsMap();
    const auto it = std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == name; });
    return it == map.end() ? nullptr : it->second;
}

bool SubpackageConfig::IsValidPackage(const std::string& name) {
    return !name.empty() && GetPackageSetting(name) != nullptr;
}

SettingNodeBool* SubpackageConfig::GetSettingByGameLevel(int level) {
    // Exact lines only: "57 " or "57\r" names no level.
    const std::string replaced = ProjectSetting::LEVEL_SORT_REPLACE_ORIGINAL->Value().value_or("");
    const std::string number = std::to_string(level);
    // A view into the local string, which must therefore outlive the loop.
    std::string_view rest = replaced;
    for (;;) {
        const auto end = rest.find('\n');
        // With "57\n120" and level 120, the first pass compares "57", drops three characters and
        // then compares "120". On the last line end is npos, and substr takes all that is left.
        if (rest.substr(0, end) == number) return nullptr;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    // Both ends are included: level 100 belongs here and 101 to the next range.
    if (level >= 51 && level <= 100) return &*ProjectSetting::GAME_LEVEL_A51_100;
    if (level >= 101 && level <= 150) return &*ProjectSetting::GAME_LEVEL_B01_50;
    if (level >= 151 && level <= 200) return &*ProjectSetting::GAME_LEVEL_B51_100;
    if (level >= 201 && level <= 250) return &*ProjectSetting::GAME_LEVEL_C01_50;
    if (level >= 251 && level <= 300) return &*ProjectSetting::GAME_LEVEL_C51_100;
    if (level >= 301 && level <= 350) return &*ProjectSetting::GAME_LEVEL_D01_50;
    return nullptr;
}

std::optional<std::string> SubpackageConfig::GetPackageNameByGameLevel(int level) {
    const SettingNodeBool* node = GetSettingByGameLevel(level);
    if (!node) return std::nullopt;
    return node->originalKey;
}

}  // namespace Tallmoor
