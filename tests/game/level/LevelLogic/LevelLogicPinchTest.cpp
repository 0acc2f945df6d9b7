/*
 * Checks pinch scaling with simulated fingers and mouse, both for a component that scales one
 * picture and for one that applies a shared factor to several targets. Fingers go down on a pad,
 * move and lift; the tests then read the local scales and the journaled start and end lines. A
 * pinch holds two pointer slots, and its start distance and start scale are the base for the
 * scaling, so the order of downs, moves and ups decides the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragScale.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragScales.h"
#include "tests/game/level/LevelLogic/LevelInputFixture.h"

namespace levellogic_test {
namespace {

using engine::LogType;
using engine::Vector2;
using engine::Vector3;
using namespace Tallmoor;

class LevelLogicPinchTest : public LevelInputTest {
protected:
    void SetUp() override {
        LevelInputTest::SetUp();
        Load("LevelLogic_Pinch.prefab");
        EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0u)
            << "every authored field is known";
    }
    // Fingers 1 and 2 down `from` pixels apart about the centre of `path`, then moved to
    // `to` apart (and shifted by `shift`), one finger a frame; the fingers stay down.
    void Spread(const std::string& path, float from, float to, Vector2 shift = {}) {
        // For 100 to 200 the fingers go down at 50 px left and right of the centre and end at 100
        // px on either side. They move one after the other, so the distance passes through 150
        // before it reaches 200.
        const Vector2 c = At(path);
        Down(1, c - Vector2{from / 2, 0});
        Down(2, c + Vector2{from / 2, 0});
        Move(1, c - Vector2{to / 2, 0} + shift);
        Move(2, c + Vector2{to / 2, 0} + shift);
    }
    void Lift(const std::string& path) {
        Up(1, At(path));
        Up(2, At(path));
    }
    Vector3 Scale(const std::string& path) const { return Find(path)->transform()->localScale(); }
};

TEST_F(LevelLogicPinchTest, APinchScalesByTheSquareOfTheDistanceRatioWithinItsBounds) {
    struct Case {
        const char* name;
        Vector2 range;
        float parentScale;
        float from, to;
        Vector2 shift;
        float scale;
    };
    // An upper bound of -1 means there is none. The factor is the end distance over the start
    // distance, squared: 200 / 100 gives 4, cut to 2 by the second range, and 25 / 100 gives
    // 0.0625, raised to 0.5 by the third. In the last case both fingers shift by 20 px and end 100
    // px apart as they began, so the factor is 1 and the base alone shows.
    const Case cases[] = {
        {"100 to 200 px apart: four times", {0, -1}, 1, 100, 200, {}, 4},
        {"bounded above by 2", {0, 2}, 1, 100, 200, {}, 2},
        {"to a quarter of the distance, bounded below by 0.5", {0.5f, -1}, 1, 100, 25, {}, 0.5f},
        {"to half the distance, unbounded: a quarter", {0, -1}, 1, 100, 50, {}, 0.25f},
        {"under a parent scaled 1.5 the world scale is the base", {0, -1}, 1.5f, 100, 100, {20, 0}, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("LevelLogic_Pinch.prefab",
             {{"Pad", "Tallmoor.LevelLogicMouseDragScale", "scaleRange", {c.range.x, c.range.y}}});
        auto* pinch = Get<LevelLogicMouseDragScale>("Pad");
        // The parent is scaled before the fingers go down, so the pinch finds it in place. The
        // picture's world scale, 1 * 1.5, becomes the base and is written back as a local scale,
        // which therefore reads 1.5.
        Find("Frame")->transform()->SetLocalScale({c.parentScale, c.parentScale, c.parentScale});
        Spread("Pad", c.from, c.to, c.shift);
        const Vector3 s = Scale("Frame/Pic");
        EXPECT_NEAR(s.x, c.scale, 1e-4f);
        EXPECT_NEAR(s.y, c.scale, 1e-4f);
        EXPECT_NEAR(s.z, c.scale, 1e-4f) << "every axis";
        Lift("Pad");
        EXPECT_EQ(TakeJournal(), Lines({"start", "end"}));

        pinch->Revert();
        EXPECT_EQ(Scale("Frame/Pic"), Vector3(1, 1, 1));
    }
}

TEST_F(LevelLogicPinchTest, APinchRunsFromTheSecondFingerDownToTheFirstFingerUp) {
    const Vector2 c = At("Pad");
    Down(1, c);
    Move(1, c + Vector2{-100, 0});
    EXPECT_EQ(Scale("Frame/Pic"), Vector3(1, 1, 1)) << "one finger alone never scales";
    EXPECT_TRUE(Journal().empty());

    // A lone finger's drags leave its slot where it went down.
    Down(2, c + Vector2{100, 0});
    EXPECT_EQ(TakeJournal(), Lines({"start"}));
    // Finger 1's slot is still at the centre, so the pinch started at 100 px although the finger
    // itself is 200 px away. Moving finger 2 to 200 px doubles the distance, and 2 squared is 4.
    Move(2, c + Vector2{200, 0});
    EXPECT_NEAR(Scale("Frame/Pic").x, 4, 1e-4f);

    // A third finger finds no slot: its down, drags and up change nothing.
    Down(3, c + Vector2{0, 100});
    Move(3, c + Vector2{0, 250});
    Up(3, c + Vector2{0, 250});
    EXPECT_NEAR(Scale("Frame/Pic").x, 4, 1e-4f);
    EXPECT_TRUE(Journal().empty());

    Up(1, c + Vector2{-100, 0});
    EXPECT_EQ(TakeJournal(), Lines({"end"})) << "lifting either finger ends the pinch";
    Move(2, c + Vector2{250, 0});
    EXPECT_NEAR(Scale("Frame/Pic").x, 4, 1e-4f) << "the remaining finger alone scales nothing";

    Down(4, c + Vector2{100, 0});  // 100 px from finger 2's slot: a new pinch from the current scale
    // Finger 2's slot stayed at 200 px, since its move to 250 was made alone. The distance grows
    // from 100 to 200, and the factor 4 multiplies the current scale of 4 to give 16.
    Move(4, c);
    EXPECT_EQ(TakeJournal(), Lines({"start"}));
    EXPECT_NEAR(Scale("Frame/Pic").x, 16, 1e-3f);
    Up(2, c);
    Up(4, c);
    EXPECT_EQ(TakeJournal(), Lines({"end"})) << "the second lift raises nothing more";
}

TEST_F(LevelLogicPinchTest, AMouseButtonAndAFingerPinchAsTwoPointers) {
    const Vector2 c = At("Pad");
    MouseDown(c - Vector2{50, 0});
    Down(1, c + Vector2{50, 0});
    EXPECT_EQ(TakeJournal(), Lines({"start"}));
    MouseMove(c - Vector2{100, 0});
    // The pointers start 100 px apart and end 200 px apart, so the mouse counts just as a finger
    // would.
    Move(1, c + Vector2{100, 0});
    EXPECT_NEAR(Scale("Frame/Pic").x, 4, 1e-4f);
    MouseUp(c);
    EXPECT_EQ(TakeJournal(), Lines({"end"}));
}

TEST_F(LevelLogicPinchTest, FingersOnOnePointOrAScaleSpeedOfZeroMakeNoPinch) {
    for (const bool zeroSpeed : {false, true}) {
        SCOPED_TRACE(zeroSpeed ? "scale speed 0" : "two fingers on one point");
        Load("LevelLogic_Pinch.prefab");
        auto* one = Get<LevelLogicMouseDragScale>("Pad");
        auto* many = Get<LevelLogicMouseDragScales>("Pads");
        // Set after the load, so a speed of zero has to be caught when the pinch begins and not
        // just at creation.
        if (zeroSpeed) one->scaleSpeed = many->scaleSpeed = 0;
        for (const char* pad : {"Pad", "Pads"}) {
            SCOPED_TRACE(pad);
            // Starting 0 px apart puts both fingers on the centre, and the start distance is what
            // the ratio divides by. Such a pinch must be refused as a whole: no events, and no
            // scale written.
            Spread(pad, zeroSpeed ? 100 : 0, 200);
            Lift(pad);
            EXPECT_TRUE(Journal().empty()) << "no start, no end";
        }
        EXPECT_EQ(Scale("Frame/Pic"), Vector3(1, 1, 1));
        EXPECT_EQ(Scale("Pads/B"), Vector3(2, 2, 1)) << "no NaN, no change";
        EXPECT_EQ(many->currentScale(), 1.0f);
    }

    // Authored so, it is one warning at creation.
    engine::GameObject* go = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Authored");
    // The object is inactive while the components are added, so their speed is already 0 when
    // activation runs their creation steps. Clearing the log just before ties the two warnings to
    // that activation, one for each component.
    go->SetActive(false);
    go->AddComponent<LevelLogicMouseDragScale>()->scaleSpeed = 0;
    go->AddComponent<LevelLogicMouseDragScales>()->scaleSpeed = 0;
    log.Clear();
    go->SetActive(true);
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

TEST_F(LevelLogicPinchTest, AFirstTouchExactlyAtTheScreenCornerTakesNoSlot) {
    Down(0, {0, 0});
    Down(1, {100, 0});
    EXPECT_TRUE(Journal().empty()) << "finger 0 at (0, 0) reads as an empty slot; finger 1 fills it";
    // Finger 1 took the slot that finger 0 left looking empty, so finger 2 is the second pointer
    // and starts the pinch.
    Down(2, {0, 100});
    EXPECT_EQ(TakeJournal(), Lines({"corner start"}));
}

TEST_F(LevelLogicPinchTest, SharedFactorScalesEveryTargetRelativeToItsStartWithinItsRange) {
    auto* many = Get<LevelLogicMouseDragScales>("Pads");
    Spread("Pads", 100, 200);
    EXPECT_EQ(many->currentScale(), 1.0f) << "the default range (0, 1) does not let it grow";
    Lift("Pads");
    EXPECT_EQ(TakeJournal(), Lines({"starts", "ends"}));

    // Half the distance gives the factor 0.25. A starts at 1 and becomes 0.25; B starts at (2, 2,
    // 1) and becomes (0.5, 0.5, 0.25), so proportions between the axes are kept.
    Spread("Pads", 100, 50);
    Lift("Pads");
    EXPECT_NEAR(Scale("Pads/A").x, 0.25f, 1e-5f);
    EXPECT_NEAR(Scale("Pads/B").x, 0.5f, 1e-5f) << "the same factor on its own start";
    EXPECT_NEAR(Scale("Pads/B").z, 0.25f, 1e-5f);

    many->scaleRange = {0, 2};
    // The range limits the shared factor, not the resulting scales: 5 is cut to 2, and B ends at 4
    // on two axes, above the range's upper end.
    many->SetScale(5);
    EXPECT_EQ(many->currentScale(), 2.0f);
    EXPECT_EQ(Scale("Pads/B"), Vector3(4, 4, 2));
    many->Revert();
    EXPECT_EQ(Scale("Pads/B"), Vector3(2, 2, 1));

    engine::GameObject* go = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Own");
    go->SetActive(false);
    go->AddComponent<LevelLogicMouseDragScales>()->defaultScale = 0.5f;
    go->SetActive(true);
    EXPECT_EQ(go->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f)) << "its own object, rescaled at creation";
}

}  // namespace
}  // namespace levellogic_test
