/*
 * Touches a picture through injected input and checks how a drawing component edits a working copy
 * of its texture, either erasing pixels or copying them in from the source. Stamps add to
 * eraseLength as the pointer goes down, moves and lifts, while the finished share is judged on
 * release and reported as success or failure. MakeDrawing runs one frame so that the copy exists
 * before a test reads it. Take empties the journal, so an expectation covers just the events since
 * the previous Take.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/RawImage.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicImageDraw.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicImageDrawCheck.h"
#include "tests/game/level/LevelLogic/LevelLogicInputFixture.h"

namespace levellogic_test {
namespace {

using engine::Color32;
using engine::Vector2;
using Tallmoor::LevelLogicImageDraw;
using Tallmoor::LevelLogicImageDrawCheck;

constexpr Color32 RED{255, 0, 0, 255};

class LevelLogicImageDrawTest : public LevelLogicInputTest {
protected:
    // A picture of `width` x `height` texture pixels shown at its own size around the
    // screen centre, with the drawing (fields set before its set-up) and a check beside it.
    LevelLogicImageDraw* MakeDrawing(int width, int height, bool reveal, int radius, engine::Texture2D* texture) {
        engine::GameObject* go = MakeRect("Picture", CENTRE, {static_cast<float>(width), static_cast<float>(height)});
        image = go->AddComponent<engine::RawImage>();
        if (texture) image->SetTexture(texture);
        auto* drawing = go->AddComponent<LevelLogicImageDraw>();
        drawing->draw = reveal;
        drawing->brushRadius = radius;
        Note(drawing->successEvent, "success");
        Note(drawing->failureEvent, "failure");
        check = go->AddComponent<LevelLogicImageDrawCheck>();
        Note(check->successEvent, "check success");
        Note(check->failureEvent, "check failure");
        Frames(1);
        return drawing;
    }
    // The screen point over texture pixel (x, y) of a picture centred on the screen.
    static Vector2 Pixel(int x, int y, int width, int height) {
        // Half the size is taken off in whole pixels: pixel (3, 3) of a 10 x 10 picture is at 540
        // + 3 - 5 = 538 and 960 + 3 - 5 = 958. Negative coordinates give points outside the
        // picture.
        return {CENTRE.x + static_cast<float>(x - width / 2), CENTRE.y + static_cast<float>(y - height / 2)};
    }
    static int Changed(const engine::Texture2D& t, Color32 untouched) {
        int n = 0;
        for (const Color32& p : t.pixels()) n += p == untouched ? 0 : 1;
        return n;
    }

    engine::RawImage* image = nullptr;
    LevelLogicImageDrawCheck* check = nullptr;
};

TEST_F(LevelLogicImageDrawTest, ErasingSucceedsOnTheFirstReleaseThatFindsTheShare) {
    // 10 x 10 with 0.8: the 80th distinct pixel; a point brush changes one pixel per tap.
    LevelLogicImageDraw* drawing = MakeDrawing(10, 10, false, 0, MakeTexture(10, 10, RED));
    ASSERT_NE(drawing->editTexture(), nullptr);
    EXPECT_EQ(image->texture(), drawing->editTexture()) << "the picture shows the working copy";
    EXPECT_EQ(Changed(*drawing->editTexture(), RED), 0) << "erase mode starts whole";

    Tap(Pixel(3, 3, 10, 10));
    Tap(Pixel(3, 3, 10, 10));
    EXPECT_EQ(drawing->eraseLength(), 1.0f) << "the same place rubbed twice counts once";
    EXPECT_EQ(drawing->editTexture()->GetPixel(3, 3).a, 0.0f);
    EXPECT_EQ(Take(), Lines({"failure", "failure"}));

    // Pixel (3, 3) is already gone, so the count starts at 1 and the loop skips it. The other 79
    // taps give 78 failures and then the success at 80 of 100.
    int taps = 1;
    for (int y = 0; y < 10 && taps < 80; ++y)
        for (int x = 0; x < 10 && taps < 80; ++x) {
            if (x == 3 && y == 3) continue;
            Tap(Pixel(x, y, 10, 10));
            ++taps;
        }
    EXPECT_EQ(drawing->eraseLength(), 80.0f);
    const Lines events = Take();
    ASSERT_EQ(events.size(), 79u);
    EXPECT_EQ(events.back(), "success");
    EXPECT_EQ(std::count(events.begin(), events.end(), "failure"), 78);
    EXPECT_TRUE(drawing->IsCompleted());
    EXPECT_FALSE(image->enabled()) << "erasing to the share makes the rest vanish";

    // The loop ends with rows 0 to 7 erased, so pixel (9, 9) is still red. If touches still worked
    // after success, this tap would raise the count to 81.
    Tap(Pixel(9, 9, 10, 10));
    drawing->CheckPercent();
    EXPECT_EQ(drawing->eraseLength(), 80.0f) << "after success touches change nothing";
    EXPECT_TRUE(Take().empty()) << "and raise nothing";
    check->Trigger();
    EXPECT_EQ(Take(), Lines({"check success"}));
}

TEST_F(LevelLogicImageDrawTest, TheDiscIsClippedToThePictureAndMissesBeyondItsRadius) {
    struct Case {
        int x, y;  // brush centre in texture pixels, outside the picture too
        float changed;
    };
    // Radius 2 is a disc of 13 pixels: 5 + 3 + 3 + 1 + 1 columns.
    const Case cases[] = {
        {5, 5, 13}, {-1, 5, 4}, {-2, 5, 1}, {-3, 5, 0}, {11, 5, 1},  {12, 5, 0},
        {5, -2, 1}, {5, -3, 0}, {5, 11, 1}, {5, 12, 0}, {-1, -1, 1},
    };
    // With centre (-1, 5) the disc's columns lie at x = -3 to 1 and hold 1, 3, 5, 3 and 1 pixels;
    // x = 0 and x = 1 are in the picture, which leaves 3 + 1 = 4. At (-1, -1) just (0, 0) is left,
    // because (1, 0) has a squared distance of 5 and the limit is 4.
    for (const Case& c : cases) {
        LevelLogicImageDraw* drawing = MakeDrawing(10, 10, false, 2, MakeTexture(10, 10, RED));
        // ErasePoint takes the screen point directly, so centres beyond the edge are tried without
        // depending on a touch hitting the picture.
        drawing->ErasePoint(Pixel(c.x, c.y, 10, 10));
        EXPECT_EQ(drawing->eraseLength(), c.changed) << "centre (" << c.x << ", " << c.y << ")";
        EXPECT_EQ(Changed(*drawing->editTexture(), RED), static_cast<int>(c.changed));
        engine::Destroy(drawing->gameObject());
        Frames(1);
    }
}

TEST_F(LevelLogicImageDrawTest, RevealingCopiesTheSourceAndNeverCountsItsClearPixels) {
    // Left half clear: the share can never pass 0.5.
    engine::Texture2D* source = MakeTexture(10, 10, RED);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x) source->SetPixel(x, y, {0, 0, 0, 0});
    LevelLogicImageDraw* drawing = MakeDrawing(10, 10, true, 0, source);
    // Of 100 pixels 50 can be revealed, a share of 0.5, so with 0.6 even a full sweep ends in
    // failure.
    drawing->finishPercent = 0.6f;
    EXPECT_EQ(Changed(*drawing->editTexture(), Color32{}), 0) << "reveal mode starts empty";

    // The tap lands on pixel (5, 5), and the farthest pixel, (0, 0), is about 7.1 away, so radius
    // 20 covers the picture in one stamp. The new radius works although the set-up has already
    // run.
    drawing->brushRadius = 20;
    Tap(CENTRE);
    EXPECT_EQ(drawing->eraseLength(), 50.0f);
    EXPECT_EQ(drawing->editTexture()->pixels(), source->pixels()) << "every visible pixel copied in";
    EXPECT_EQ(Take(), Lines({"failure"}));
    EXPECT_FALSE(drawing->IsCompleted());

    drawing->finishPercent = 0.5f;
    // This tap adds no pixel, yet its release judges again: 50 / 100 equals 0.5, and an equal
    // share is enough.
    Tap(CENTRE);
    EXPECT_EQ(Take(), Lines({"success"}));
    EXPECT_EQ(image->texture(), source) << "success shows the whole picture at once";
    EXPECT_TRUE(image->enabled());
}

TEST_F(LevelLogicImageDrawTest, ADragStampsOneSpacingOnPerEventFromTheLastStamp) {
    LevelLogicImageDraw* drawing = MakeDrawing(64, 8, false, 0, MakeTexture(64, 8, RED));
    const Vector2 start = Pixel(2, 4, 64, 8);
    // The press stamps at x = 2. The moves bring the pointer to 27, 28 and 29, while the stamps
    // follow at 12 and 22, which makes three.
    Down(start);
    Move(start + Vector2{25, 0});  // 25 away: one stamp, 10 on
    Move(start + Vector2{26, 0});  // 16 from the last stamp: the next, 20 on
    Move(start + Vector2{27, 0});  // 7 short: none
    EXPECT_EQ(drawing->eraseLength(), 3.0f);
    for (int x : {2, 12, 22}) EXPECT_EQ(drawing->editTexture()->GetPixel(x, 4).a, 0.0f) << "stamp at " << x;
    EXPECT_EQ(drawing->editTexture()->GetPixel(27, 4).a, 1.0f) << "a fast stroke leaves the pointer ahead";
    Up(start + Vector2{27, 0});
    EXPECT_EQ(drawing->eraseLength(), 4.0f) << "the release stamps at the pointer";
    // One stroke gives one verdict, on release: 4 of 512 pixels are gone, far below the share.
    EXPECT_EQ(Take(), Lines({"failure"}));
}

TEST_F(LevelLogicImageDrawTest, ABrushOnAnotherObjectStampsWhereThatObjectIs) {
    engine::GameObject* picture = MakeRect("Picture", CENTRE, {10, 10});
    image = picture->AddComponent<engine::RawImage>();
    image->SetTexture(MakeTexture(10, 10, RED));
    engine::GameObject* brush = MakeRect("Brush", Pixel(2, 7, 10, 10), {4, 4});
    auto* drawing = brush->AddComponent<LevelLogicImageDraw>();
    // The brush object carries no RawImage of its own, so the picture to edit is named here,
    // before the frame that runs the set-up.
    drawing->rawImage = engine::Ref<engine::RawImage>(image);
    drawing->brushRadius = 0;
    drawing->draw = false;
    Frames(1);
    drawing->ErasePoint({0, 0});  // the pointer's position does not matter
    EXPECT_EQ(drawing->eraseLength(), 1.0f);
    EXPECT_EQ(drawing->editTexture()->GetPixel(2, 7).a, 0.0f);
}

TEST_F(LevelLogicImageDrawTest, WithoutATextureTheDrawingIsOffAndNeverComplete) {
    LevelLogicImageDraw* drawing = MakeDrawing(10, 10, false, 2, nullptr);
    EXPECT_FALSE(drawing->enabled());
    EXPECT_FALSE(drawing->IsCompleted()) << "no share of nothing, never 0/0";
    check->Trigger();
    EXPECT_EQ(Take(), Lines({"check failure"}));

    // Before its set-up a drawing is not complete either, even at a share of 0.
    engine::GameObject* go = MakeRect("Late", CENTRE, {10, 10});
    go->AddComponent<engine::RawImage>()->SetTexture(MakeTexture(10, 10, RED));
    auto* late = go->AddComponent<LevelLogicImageDraw>();
    late->finishPercent = 0;
    EXPECT_FALSE(late->IsCompleted());
    Frames(1);
    EXPECT_TRUE(late->IsCompleted()) << "after set-up a share of 0 reaches 0";
}

TEST_F(LevelLogicImageDrawTest, ADestroyedDrawingTakesItsWorkingCopyWithIt) {
    LevelLogicImageDraw* drawing = MakeDrawing(10, 10, false, 2, MakeTexture(10, 10, RED));
    // Just the drawing component is destroyed; the object and its RawImage stay, so image can
    // still be read after the frame that carries this out.
    engine::Destroy(drawing);
    Frames(1);
    EXPECT_EQ(image->texture(), nullptr) << "the picture no longer shows a freed texture";
}

}  // namespace
}  // namespace levellogic_test
