/*
 * Checks that changes of the phone's music volume come out as key events. The fixture scripts the
 * volume, a listener on the event manager collects the key names, and the tests advance game time
 * in quarter-second frames so that they know when a poll is due. The first call of
 * VolumeKeyListener::Inst() in a test body has to come before the volume change it is meant to
 * notice.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "engine/core/Time.h"
#include "game/tools/EventManager.h"
#include "game/tools/NativeKeyDownEvent.h"
#include "game/tools/VolumeKeyListener.h"
#include "tests/support/PhoneTest.h"

namespace volume_key_listener_test {

using device::Phone;
using Tallmoor::EventCallback;
using Tallmoor::EventManager;
using Tallmoor::NativeKeyDownEvent;
using Tallmoor::VolumeKeyListener;
using V = std::vector<std::string>;

class VolumeKeyListenerTest : public testing_support::PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        // Every test starts from 8 of 20, which leaves room for a change in both directions.
        SetVolume(8, 20);
        EventManager::Inst()->AddListener<NativeKeyDownEvent>(
            EventCallback([this](Tallmoor::Event& e) { keys.push_back(static_cast<NativeKeyDownEvent&>(e).keyName); }));
    }
    static void SetVolume(int volume, int maxVolume) {
        Phone::Edit([=](device::PhoneScript& s) {
            s.musicVolume = volume;
            s.musicMaxVolume = maxVolume;
        });
    }
    // One second of game time: exactly one poll.
    void Poll() { Frames(4, 0.25f); }

    V keys;
};

TEST_F(VolumeKeyListenerTest, OneUpThenNothingWhileTheVolumeStays) {
    ASSERT_NE(VolumeKeyListener::Inst(), nullptr);
    SetVolume(12, 20);
    // Three frames make 0.75 s, a quarter short of the poll; the single frame after the check
    // completes the second.
    Frames(3, 0.25f);
    EXPECT_TRUE(keys.empty()) << "no poll before a full second";
    Frames(1, 0.25f);
    EXPECT_EQ(keys, V{"VOLUME_UP"});
    Poll();
    Poll();
    EXPECT_EQ(keys, V{"VOLUME_UP"});
}

TEST_F(VolumeKeyListenerTest, SeveralStepsBetweenPollsRaiseOneEvent) {
    VolumeKeyListener::Inst();
    Frames(2, 0.25f);
    // The volume goes from 8 to 7 and then to 6 before the fourth frame completes the second. The
    // poll compares against its previous reading, so the two steps make one VOLUME_DOWN.
    SetVolume(7, 20);
    Frames(1, 0.25f);
    SetVolume(6, 20);
    Frames(1, 0.25f);
    EXPECT_EQ(keys, V{"VOLUME_DOWN"});
    SetVolume(9, 20);
    Poll();
    EXPECT_EQ(keys, (V{"VOLUME_DOWN", "VOLUME_UP"}));
}

TEST_F(VolumeKeyListenerTest, StoppedGameTimeHoldsThePollAndTheChangeIsReportedOnce) {
    VolumeKeyListener::Inst();
    engine::Time::SetTimeScale(0);
    SetVolume(4, 20);
    // These frames would be 5 s at normal speed, enough for five polls, but at scale 0 they add no
    // game time.
    Frames(20, 0.25f);
    SetVolume(2, 20);
    Frames(20, 0.25f);
    EXPECT_TRUE(keys.empty());
    engine::Time::SetTimeScale(1);
    Poll();
    EXPECT_EQ(keys, V{"VOLUME_DOWN"});
}

TEST_F(VolumeKeyListenerTest, AZeroMaximumGivesOneDownAndNoEventStorm) {
    VolumeKeyListener::Inst();
    SetVolume(0, 0);
    // The first poll sees the fall from 8 to 0; the other four see no change and must stay silent.
    for (int i = 0; i < 5; ++i) Poll();
    EXPECT_EQ(keys, V{"VOLUME_DOWN"});
}

TEST_F(VolumeKeyListenerTest, AFailingPlatformCallEndsThePoll) {
    VolumeKeyListener::Inst();
    // With the audio service gone the poll's platform call fails, which is logged as one
    // exception.
    Phone::Edit([](device::PhoneScript& s) { s.audioService = false; });
    Poll();
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
    Phone::Edit([](device::PhoneScript& s) { s.audioService = true; });
    // A jump from 8 to 20 would raise VOLUME_UP if polling were still going on, so the empty list
    // shows that it has stopped.
    SetVolume(20, 20);
    Poll();
    Poll();
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1u) << "the routine is gone, not retrying";
}

}  // namespace volume_key_listener_test
