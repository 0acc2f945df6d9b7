/*
 * Tests a frame animation that swaps an image's sprite as game time passes. Play and PlayReverse
 * set the direction, and each update that has gathered more than one frame time moves one frame
 * on. Running past an end either wraps around or stops the play and calls the end action. The
 * fixture runs frames of a chosen length and lists the sprite names shown, so most tests compare
 * whole sequences.
 */
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Component/UI/SimpleFrameAnim.h"
#include "tests/game/Scripts/Component/WidgetFixture.h"

namespace widget_test {
namespace {

using Tallmoor::SimpleFrameAnim;

// More than 1 / 20 s per frame: one step every frame.
constexpr float STEP = 0.06f;

class SimpleFrameAnimTest : public WidgetTest {
protected:
    // An animation of `frames` frames "0", "1", ... (frame i is 10 + i pixels square) on an
    // image that shows "authored" at first; its fields set before it wakes, then its first
    // frame (which decides whether it plays).
    SimpleFrameAnim* MakeAnim(int frames, bool loop = false, bool autoPlay = false, bool firstFrame = true) {
        // Inactive while it is filled, so the component wakes with its frames and flags already
        // set.
        engine::GameObject* go = MakeObject("Pass", {300, 300}, nullptr, false);
        image = go->AddComponent<engine::Image>();
        image->SetSprite(MakeSprite(5, 5, "authored"));
        auto* anim = go->AddComponent<SimpleFrameAnim>();
        for (int i = 0; i < frames; ++i) {
            // Name and size both follow the index, so a test can tell which frame is shown and
            // whether its native size was applied: frame 2 is 12 x 12.
            anim->spriteFrames.emplace_back(MakeSprite(10 + i, 10 + i, std::to_string(i)));
        }
        anim->loop = loop;
        anim->autoPlay = autoPlay;
        // The caller travels as std::any, and any_cast needs the exact type. A plain literal would
        // be stored as const char* and the cast to std::string would throw.
        anim->AddAnimPlayEndListener(
            [this](const std::any& caller) { ends.push_back(std::any_cast<std::string>(caller)); },
            std::string("screen"));
        go->SetActive(true);
        // The component's first frame settles whether it plays, so it is run here before a test
        // calls Play. Otherwise it would stop that play.
        if (firstFrame) Frames(1, STEP);
        return anim;
    }
    // The sprite shown after each of `frames` frames of `dt` seconds.
    std::vector<std::string> Shown(int frames, float dt) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            Frames(1, dt);
            // Read after every single frame, so a sprite that stays appears as a repeated name.
            out.push_back(image->sprite() ? image->sprite()->GetName() : "none");
        }
        return out;
    }
    using Names = std::vector<std::string>;

    engine::Image* image = nullptr;
    std::vector<std::string> ends;
};

TEST_F(SimpleFrameAnimTest, AForwardPlayShowsTheFramesAfterTheCurrentOneThenStopsOnTheLast) {
    SimpleFrameAnim* anim = MakeAnim(3);
    EXPECT_EQ(anim->fps, 20);
    EXPECT_TRUE(anim->nativeSize);
    EXPECT_EQ(image->sprite()->GetName(), "authored") << "not playing without autoPlay";
    anim->Play();
    // The play starts at frame 0 without showing it, so the first step brings "1". After "2" there
    // is nowhere left to go and the image keeps it.
    EXPECT_EQ(Shown(4, STEP), (Names{"1", "2", "2", "2"}));
    EXPECT_EQ(ends, Names{"screen"}) << "the end action once, with its caller";
    EXPECT_FALSE(anim->isPlaying);
    EXPECT_EQ(anim->CurFrame(), 0) << "back at 0, though frame 2 stays on the image";
    EXPECT_EQ(image->rectTransform()->sizeDelta(), (engine::Vector2{12, 12})) << "frame 2's native size";

    // The end put the current frame back to 0, so no rewind is needed before playing again.
    anim->Play();
    EXPECT_EQ(Shown(2, STEP), (Names{"1", "2"})) << "a second play starts over from frame 1";
}

TEST_F(SimpleFrameAnimTest, LoopingWrapsAroundAtBothEnds) {
    const struct {
        const char* what;
        bool reverse;
        Names shown;
    } cases[] = {
        {"forward", false, {"1", "2", "0", "1", "2", "0"}},
        {"backward", true, {"2", "1", "0", "2", "1", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh scene. The list of ends belongs to the fixture and would carry
        // over, so it is emptied too.
        Rebuild();
        ends.clear();
        SimpleFrameAnim* anim = MakeAnim(3, true);
        c.reverse ? anim->PlayReverse() : anim->Play();
        // Six frames are two full rounds of three. Going backward, the first step from 0 wraps to
        // "2".
        EXPECT_EQ(Shown(6, STEP), c.shown);
        EXPECT_TRUE(anim->isPlaying);
        EXPECT_TRUE(ends.empty());
    }
}

TEST_F(SimpleFrameAnimTest, AReversePlayFromFrameZeroEndsAtOnceAtTheLastFrame) {
    SimpleFrameAnim* anim = MakeAnim(3);
    // The first step back from frame 0 is already past the end. The play finishes there and the
    // current frame becomes 2, ready for a reverse play over all frames.
    anim->PlayReverse();
    EXPECT_EQ(Shown(1, STEP), Names{"authored"}) << "nothing new is shown";
    EXPECT_EQ(anim->CurFrame(), 2);
    EXPECT_EQ(ends.size(), 1u);
    anim->PlayReverse();
    // Starting from frame 2, the steps show "1" and "0". The third frame shows nothing new, and by
    // then the second end has been reported.
    EXPECT_EQ(Shown(3, STEP), (Names{"1", "0", "0"}));
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(SimpleFrameAnimTest, AStepNeedsMoreThanOneFrameTimeAndDropsTheExcess) {
    // The frame time is 1 / 20 = 0.05 s. At 1 / 30 s the first frame gathers 0.033, too little;
    // the second 0.067, so it steps and starts from 0 again. If the extra 0.017 were kept, the
    // fifth frame would step too and show "0" instead of "2". A frame of 1 s holds twenty frame
    // times and still moves one.
    const struct {
        const char* what;
        float dt;
        Names shown;
    } cases[] = {
        {"a 30 fps game: every second frame", 1.0f / 30, {"authored", "1", "1", "2", "2", "0"}},
        {"exactly 1 / fps is not more", 0.05f, {"authored", "1", "1", "2", "2", "0"}},
        {"a long frame is still one step", 1.0f, {"1", "2", "0", "1", "2", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild();
        ends.clear();
        // The 0.06 s frame inside MakeAnim must not count towards the play, or the first short
        // frame would already step.
        MakeAnim(3, true)->Play();
        EXPECT_EQ(Shown(6, c.dt), c.shown);
    }
}

TEST_F(SimpleFrameAnimTest, ItStepsInGameTime) {
    SimpleFrameAnim* anim = MakeAnim(3, true);
    anim->Play();
    // With a time scale of 0 the frames still run but no game time is gathered.
    engine::Time::SetTimeScale(0);
    EXPECT_EQ(Shown(3, STEP), (Names{"authored", "authored", "authored"})) << "game time stands still";
    engine::Time::SetTimeScale(1);
    // One step only: the frames spent at scale 0 are not made up for.
    EXPECT_EQ(Shown(1, STEP), Names{"1"});
}

TEST_F(SimpleFrameAnimTest, TheFirstFrameDecidesWhetherItPlays) {
    // The last argument holds back the first frame, so the test can change the component before
    // that frame decides.
    SimpleFrameAnim* anim = MakeAnim(3, false, true, false);
    // Set to backward on purpose. The automatic play has to turn it round, or the first sprite
    // would not be "1".
    anim->forward = false;
    EXPECT_EQ(Shown(2, STEP), (Names{"1", "2"})) << "autoPlay: forward from the first frame";
    EXPECT_TRUE(anim->forward);

    Rebuild();
    anim = MakeAnim(3, false, false, false);
    anim->Play();
    EXPECT_EQ(Shown(1, STEP), Names{"authored"}) << "without autoPlay the first frame stops a play made before it";
    EXPECT_FALSE(anim->isPlaying);
}

TEST_F(SimpleFrameAnimTest, StopRewindPauseAndResume) {
    SimpleFrameAnim* anim = MakeAnim(4, true);
    // From frame 0 the looping reverse play wraps to "3" first, then shows "2".
    anim->PlayReverse();
    EXPECT_EQ(Shown(2, STEP), (Names{"3", "2"}));
    anim->Pause();
    EXPECT_EQ(Shown(2, STEP), (Names{"2", "2"}));
    // Resume keeps the direction and the frame, whereas Play would go forward.
    anim->Resume();
    EXPECT_EQ(Shown(1, STEP), Names{"1"}) << "resumed backward";
    // Stop shows frame 0 at once, without waiting for an update, and leaves it there.
    anim->Stop();
    EXPECT_EQ(image->sprite()->GetName(), "0");
    EXPECT_FALSE(anim->isPlaying);
    EXPECT_EQ(Shown(1, STEP), Names{"0"});
    anim->PlayReverse();
    Shown(2, STEP);
    // Called in the middle of a reverse play. It shows frame 0 at once and goes on playing, now
    // forward.
    anim->Rewind();
    EXPECT_EQ(image->sprite()->GetName(), "0");
    EXPECT_EQ(anim->CurFrame(), 0);
    EXPECT_EQ(Shown(2, STEP), (Names{"1", "2"})) << "rewound to play forward";
}

TEST_F(SimpleFrameAnimTest, SetSpriteResizesOnlyWithNativeSize) {
    SimpleFrameAnim* anim = MakeAnim(3);
    anim->SetSprite(2);
    EXPECT_EQ(image->rectTransform()->sizeDelta(), (engine::Vector2{12, 12}));
    anim->nativeSize = false;
    // Frame 1 is 11 x 11, so a size still at 12 x 12 shows that only the sprite was swapped.
    anim->SetSprite(1);
    EXPECT_EQ(image->sprite()->GetName(), "1");
    EXPECT_EQ(image->rectTransform()->sizeDelta(), (engine::Vector2{12, 12}));
    // Three frames have indices 0 to 2, so 3 is just past the end and -1 just before the start.
    // Both are ignored.
    anim->SetSprite(3);
    anim->SetSprite(-1);
    EXPECT_EQ(image->sprite()->GetName(), "1") << "no such frame: nothing new";
}

TEST_F(SimpleFrameAnimTest, WithoutFramesNothingHappens) {
    // With an empty list there is no frame to step to or return to, so every call must leave the
    // image alone. The end action is not called either.
    SimpleFrameAnim* anim = MakeAnim(0);
    anim->Play();
    EXPECT_EQ(Shown(2, STEP), (Names{"authored", "authored"}));
    anim->Stop();
    anim->Rewind();
    EXPECT_EQ(image->sprite()->GetName(), "authored");
    EXPECT_TRUE(ends.empty());
}

TEST_F(SimpleFrameAnimTest, ANewEndListenerReplacesTheOldOne) {
    SimpleFrameAnim* anim = MakeAnim(2);
    std::vector<int> other;
    // MakeAnim has already set a listener that expects a string. Function and caller are replaced
    // together; the old function would throw on the number 7, and the new one on "screen".
    anim->AddAnimPlayEndListener([&other](const std::any& caller) { other.push_back(std::any_cast<int>(caller)); }, 7);
    anim->Play();
    // Two frames are enough for two sprites: the step to "1" and the end of the play.
    Shown(2, STEP);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(other, std::vector<int>{7});
}

}  // namespace
}  // namespace widget_test
