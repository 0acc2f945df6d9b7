#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "game/Scripts/UIForm/UIFormMessageLogic.h"
#include "tests/game/uiform/UIFormFixture.h"

namespace uiform_test {
namespace {

using Tallmoor::UIFormMessageLogic;

// The toast of the game's own template, whose clip lasts 2 s: 16 frames of 1/8 s.
constexpr float DT = 0.125f;
constexpr int CLIP_FRAMES = 16;

class MessageTest : public UIFormFixture {
protected:
    void SetUp() override {
        UIFormFixture::SetUp();
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
    }
    static void Toast(std::any argument) { UIFormHelper::OpenUIForm<UIFormMessageLogic>(std::move(argument)); }
    static UIFormMessageLogic* Shown() { return UIFormHelper::GetUIFormLogic<UIFormMessageLogic>(); }
    static std::string Text() { return Shown() ? Shown()->txt_message->text() : "(closed)"; }
    // The clip's state time: 0 right after a (re)start.
    static float ClipTime() {
        engine::Animation* anim = Shown()->anim_message.Get();
        return anim->GetState(anim->clip->GetName())->time();
    }
    // Steps until the toast has closed; the number of frames it took.
    int FramesUntilClosed() {
        int frames = 0;
        while (Shown() && frames < 10 * CLIP_FRAMES) {
            Frames(1, DT);
            ++frames;
        }
        return frames;
    }
};

TEST_F(MessageTest, ShowsItsTextAndClosesOneClipLengthLater) {
    Toast(std::string("Not enough bulbs"));
    Frames(1, DT);  // the template loads
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Text(), "Not enough bulbs");
    EXPECT_EQ(Shown()->anim_message->clip->length(), CLIP_FRAMES * DT);
    EXPECT_TRUE(Shown()->anim_message->isPlaying());
    EXPECT_EQ(FramesUntilClosed(), CLIP_FRAMES);
}

TEST_F(MessageTest, ASecondTextReplacesTheFirstAtOnceAndRestartsClipAndTimer) {
    Toast(std::string("first"));
    Frames(1, DT);
    Frames(2, DT);  // 0.25 s in
    UIFormMessageLogic* first = Shown();
    Toast(std::string("second"));
    EXPECT_EQ(Shown(), first) << "refocused, not a second toast";
    EXPECT_EQ(Text(), "second") << "before any frame";
    Frames(1, DT);
    EXPECT_FLOAT_EQ(ClipTime(), DT) << "the clip started over";
    EXPECT_EQ(1 + FramesUntilClosed(), CLIP_FRAMES) << "one clip length after the second text";
}

TEST_F(MessageTest, StaysWhileGameTimeStandsStill) {
    Toast(std::string("paused"));
    Frames(1, DT);
    engine::Time::SetTimeScale(0);
    Frames(10 * CLIP_FRAMES, DT);
    EXPECT_EQ(Text(), "paused");
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(FramesUntilClosed(), CLIP_FRAMES);
}

// Whatever the argument, a toast closes after its clip: one that is not text keeps the
// text the form held.
class MessageArgumentTest : public MessageTest, public testing::WithParamInterface<int> {
protected:
    static std::any Argument(int which) {
        switch (which) {
            case 0: return {};
            case 1: return 5;
            case 2: return std::vector<std::any>{std::string("a")};
            default: return std::optional<std::string>();  // a null text
        }
    }
};

TEST_P(MessageArgumentTest, ANonTextToastStillClosesAfterItsClip) {
    Toast(Argument(GetParam()));
    Frames(1, DT);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Text(), "") << "the template's own text";
    EXPECT_EQ(FramesUntilClosed(), CLIP_FRAMES);

    // Over a toast that shows: its text stays, and it lasts one clip from the new opening.
    Toast(std::string("kept"));
    Frames(1 + 4, DT);
    Toast(Argument(GetParam()));
    EXPECT_EQ(Text(), "kept");
    EXPECT_EQ(FramesUntilClosed(), CLIP_FRAMES);

    // A closed toast comes back from the pool at once, with the text it held last.
    Toast(Argument(GetParam()));
    EXPECT_EQ(Text(), "kept");
    EXPECT_EQ(FramesUntilClosed(), CLIP_FRAMES);
}

INSTANTIATE_TEST_SUITE_P(NoneIntListNullText, MessageArgumentTest, testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace uiform_test
