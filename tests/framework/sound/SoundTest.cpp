/*
 * Checks the rules for sound groups: names are unique and not empty, groups are listed in the
 * order they were added, and mute and volume belong to each group. A world reset removes them.
 */
#include <gtest/gtest.h>

#include "framework/sound/Sound.h"
#include "tests/support/WorldTest.h"

namespace framework::testing {
namespace {

class SoundTest : public testing_support::WorldTest {};

TEST_F(SoundTest, GroupsAreNamedOnceAndKeepTheirMute) {
    EXPECT_EQ(Sound::GetSoundGroup("Music"), nullptr);
    EXPECT_TRUE(Sound::AddSoundGroup("Music"));
    EXPECT_TRUE(Sound::AddSoundGroup("Sound"));
    EXPECT_FALSE(Sound::AddSoundGroup("Music")) << "name taken";
    EXPECT_FALSE(Sound::AddSoundGroup("")) << "no name";
    // The two refused calls added nothing.
    ASSERT_EQ(Sound::SoundGroupCount(), 2);
    EXPECT_EQ(Sound::GetAllSoundGroups()[1]->Name(), "Sound");
    SoundGroup* music = Sound::GetSoundGroup("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->Mute());
    music->SetMute(true);
    music->SetVolume(3);
    // Looked up again by name, to show that the setting is kept in the group.
    EXPECT_TRUE(Sound::GetSoundGroup("Music")->Mute());
    // The 3 set above is limited to full volume.
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f);
    EXPECT_FALSE(Sound::GetSoundGroup("Sound")->Mute());
}

TEST_F(SoundTest, AFreshWorldHasNoGroups) {
    Sound::AddSoundGroup("Music");
    engine::Engine::ResetWorld();
    EXPECT_FALSE(Sound::HasSoundGroup("Music"));
}

}  // namespace
}  // namespace framework::testing
