/*
 * Builds the audio and language table the first time one of its NodeRefs is used, with music and
 * sound on at 1.0 and the language asked from LocalizationHelper.
 */
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"

#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"
#include "game/Scripts/Settings/SettingNode/SettingHolder.h"

namespace Tallmoor {

PlayerSetting::Table::Table()
    : MUSIC(PREFIX, "music", true),
      MUSIC_VALUE(PREFIX, "music_value", 1.0f),
      SOUND(PREFIX, "sound", true),
      SOUND_VALUE(PREFIX, "sound_value", 1.0f),
      LANGUAGE(PREFIX, "language", ToString(LocalizationHelper::GetDefaultLanguage())) {}

PlayerSetting::Table& PlayerSetting::Nodes() { return SettingHolder<Table>::Get(); }

}  // namespace Tallmoor
