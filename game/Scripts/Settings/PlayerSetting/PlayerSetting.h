#pragma once
// The player's audio and language choices, stored under "player_setting.<key>". Members
// read as their nodes and build the table on first use (see NodeRef.h).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/Scripts/Settings/SettingNode/NodeRef.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeBool.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeFloat.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeInt.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeLong.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeObj.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeString.h"

namespace Tallmoor {

class PlayerSetting {
    struct Table {
        Table();

        SettingNodeBool MUSIC;
        SettingNodeFloat MUSIC_VALUE;
        SettingNodeBool SOUND;
        SettingNodeFloat SOUND_VALUE;
        SettingNodeString LANGUAGE;
    };
    static Table& Nodes();

public:
    static constexpr const char* PREFIX = "player_setting";

    // Nothing to do: the table builds itself on first use.
    static void Setup() {}

    // LANGUAGE: a Language name; by default the device's language.
    static constexpr NodeRef<&Nodes, &Table::MUSIC> MUSIC{};
    static constexpr NodeRef<&Nodes, &Table::MUSIC_VALUE> MUSIC_VALUE{};
    static constexpr NodeRef<&Nodes, &Table::SOUND> SOUND{};
    static constexpr NodeRef<&Nodes, &Table::SOUND_VALUE> SOUND_VALUE{};
    static constexpr NodeRef<&Nodes, &Table::LANGUAGE> LANGUAGE{};
};

}  // namespace Tallmoor
