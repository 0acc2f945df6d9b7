/*
 * Holds fingers and a mouse on the buttons of a fixture level and checks how its two controllers
 * move a body, push another and frame each hold with events. SetUp loads the level; a press at a
 * button's screen centre makes the controller order moves or pushes, which take effect at a
 * physics step, hence the extra frames after a release. The events arrive in the shared journal.
 * TakeFramed empties it and counts the per-frame press lines apart, so the order of the remaining
 * events can be compared exactly at any frame rate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonMoveController.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonMoveControllerPro.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonNoDrag.h"
#include "tests/game/level/LevelLogic/LevelInputFixture.h"

namespace levellogic_test {
namespace {

using engine::LogType;
using engine::Vector2;
using namespace Tallmoor;

constexpr const char* CONTROLLER = "Tallmoor.LevelLogicButtonMoveController";
constexpr float FIXED = 0.02f;

// The journal without the per-frame press lines, and how many of those there were.
struct Framed {
    Lines events;
    int presses = 0;
};
Framed TakeFramed() {
    Framed f;
    for (auto& line : TakeJournal()) {
        // Searching backwards from position 0 can match only at the start, so this tests a prefix:
        // "press 1" is counted, "pro down" stays an event.
        if (line.rfind("press ", 0) == 0)
            ++f.presses;
        else
            f.events.push_back(line);
    }
    return f;
}

class LevelLogicButtonMoverTest : public LevelInputTest {
protected:
    void SetUp() override {
        LevelInputTest::SetUp();
        Load("LevelLogic_Movers.prefab");
        EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0u)
            << "every authored field is known";
    }
    Vector2 Ball() const { return Get<engine::Rigidbody2D>("Ball")->position(); }
    Vector2 ProVelocity() const { return Get<engine::Rigidbody2D>("ProBall")->velocity(); }
    // A finger held on `button` for `frames` frames of `dt` (the press frame included).
    void Hold(const std::string& button, int frames, float dt, int finger = 1) {
        // The press steps the first frame and the second line the other `frames` - 1. The release
        // steps one more with the finger already up, so a hold of 20 frames runs 21 in all.
        Down(finger, At(button), dt);
        Frames(frames - 1, dt);
        Up(finger, At(button), dt);
    }
};

TEST_F(LevelLogicButtonMoverTest, HeldForOneSecondTheBodyMovesItsSpeedWhateverTheFrameRate) {
    for (const int hz : {30, 50, 120}) {
        SCOPED_TRACE(hz);
        Load("LevelLogic_Movers.prefab", {{"Controller", CONTROLLER, "speed", 1}});
        const float dt = 1.0f / static_cast<float>(hz);
        Hold("Up", hz, dt);
        Frames(5, dt);  // the last ordered move lands at the next physics step
        // The body starts at (540, 1200), and `hz` frames of 1 / `hz` s at speed 1 add up to one
        // unit: 1201 at 30, 50 and 120 Hz alike.
        EXPECT_NEAR(Ball().y, 1201, 1e-2f) << "one world unit up";
        EXPECT_NEAR(Ball().x, 540, 1e-4f);
        const Framed f = TakeFramed();
        EXPECT_EQ(f.events, Lines({"down", "up"}));
        EXPECT_EQ(f.presses, hz) << "the button's event every frame it moves the body";
    }
}

TEST_F(LevelLogicButtonMoverTest, ButtonsHeldTogetherDoNotAddUpAndTheHoldIsFramedOnce) {
    // Both touches are injected before a frame runs, so the presses fall into the same frame; Down
    // would step one between them.
    engine::Input::TouchDown(1, At("Up"));
    engine::Input::TouchDown(2, At("Right"));
    Frames(60);
    Up(1, At("Up"));
    EXPECT_EQ(TakeFramed().events, Lines({"down"})) << "the first press only; one release of two is no up";
    Up(2, At("Right"));
    Frames(3);
    EXPECT_EQ(TakeFramed().events, Lines({"up"}));
    const Vector2 moved = Ball() - Vector2{540, 1200};
    // Which of the two directions wins is left open. The smaller distance must be nil, and the sum
    // below is then the distance along the other.
    EXPECT_LT(std::min(std::fabs(moved.x), std::fabs(moved.y)), 1e-3f) << "along one direction, not diagonally";
    // 60 frames with both held and the one that Up(1) steps with Right still down make 61. At 100
    // units a second that is 100 x 61 / 60, about 101.67.
    EXPECT_NEAR(std::fabs(moved.x) + std::fabs(moved.y), 100.0f * 61 / 60, 1e-2f) << "at its speed, 61 frames";
}

TEST_F(LevelLogicButtonMoverTest, ADisabledControllerStillFramesTheHoldButMovesNothing) {
    Get<LevelLogicButtonMoveController>("Controller")->SetEnabled(false);
    Hold("Up", 20, FIXED);
    Frames(3, FIXED);
    const Framed f = TakeFramed();
    EXPECT_EQ(f.events, Lines({"down", "up"}));
    EXPECT_EQ(f.presses, 0);
    EXPECT_EQ(Ball(), Vector2(540, 1200));
}

TEST_F(LevelLogicButtonMoverTest, AFingerThatSlidesOntoAButtonPressesItAtOnceAndSlidingOffReleases) {
    // This point lies on no button, as the empty journal shows, so the press that follows comes
    // from the slide alone.
    Down(1, {540, 1000});
    EXPECT_TRUE(Journal().empty());
    Move(1, At("Down"));
    EXPECT_EQ(TakeFramed().events, Lines({"down"}));
    Move(1, At("Left"));
    // The old button is let go before the new one is pressed, so the number held passes through
    // zero and the hold is framed anew. In the other order it would go from one to two and back,
    // and neither line would appear.
    EXPECT_EQ(TakeFramed().events, Lines({"up", "down"})) << "off one button and onto the next";
    Move(1, {540, 1000});
    EXPECT_EQ(TakeFramed().events, Lines({"up"}));
    Up(1, {540, 1000});
    Frames(3);
    EXPECT_TRUE(Journal().empty());
    EXPECT_LT(Ball().y, 1200.0f) << "down moved it";
    EXPECT_LT(Ball().x, 540.0f) << "then left";
}

TEST_F(LevelLogicButtonMoverTest, AButtonDeactivatedWhileHeldIsReleasedOnce) {
    Down(1, At("Up"));
    Frames(5);
    // The finger is still down and no frame runs before the journal is read, so the "up" has to
    // come from the deactivation itself.
    Find("Up")->SetActive(false);
    EXPECT_EQ(TakeFramed().events, Lines({"down", "up"}));
    Frames(3);  // the moves already ordered land
    const Vector2 stopped = Ball();
    Frames(10);
    Move(1, {540, 1000});
    Up(1, {540, 1000});
    Frames(3);
    EXPECT_EQ(TakeFramed().events, Lines{}) << "no second up when the finger leaves";
    EXPECT_EQ(Ball(), stopped) << "nothing moves it any more";

    Find("Up")->SetActive(true);
    Hold("Up", 5, FIXED);
    EXPECT_EQ(TakeFramed().events, Lines({"down", "up"})) << "the count starts from none again";

    // The same on the pushing controller, with the hold still under the finger on return.
    Down(1, At("ProUp"));
    Find("ProUp")->SetActive(false);
    // Off and on again without a frame between, the finger still in place. The release must come
    // out once, and the return must not count as a new press.
    Find("ProUp")->SetActive(true);
    Up(1, At("ProUp"));
    EXPECT_EQ(TakeFramed().events, Lines({"pro down", "pro up"}));
}

TEST_F(LevelLogicButtonMoverTest, ALevelTornDownWithButtonsHeldEndsNoHold) {
    Down(1, At("Up"));
    Down(2, At("ProUp"));
    EXPECT_EQ(TakeFramed().events, Lines({"down", "pro down"}));
    // Unlike the deactivation of a single button, destroying the whole level must raise no "up"
    // for the buttons still held.
    engine::DestroyImmediate(level);  // a reset
    // Load destroys whatever `level` points to, so the pointer must not outlive the object.
    level = nullptr;
    EXPECT_EQ(TakeFramed().events, Lines{});
}

TEST_F(LevelLogicButtonMoverTest, MoreThanFourButtonsIsOneWarning) {
    // The list holds five slots, the second of them empty. Only the first four are taken, so Down
    // in the fifth does nothing, while Right still works behind the empty slot. The one warning is
    // for the length, not for the gap.
    Load(
        "LevelLogic_Movers.prefab",
        {{"Controller", CONTROLLER, "buttons", {{{"ref", 31}}, nullptr, {{"ref", 33}}, {{"ref", 34}}, {{"ref", 32}}}}});
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    Hold("Down", 5, FIXED);
    EXPECT_TRUE(Journal().empty()) << "the fifth is not a button, the empty slot none";
    Hold("Right", 5, FIXED);
    EXPECT_EQ(TakeFramed().events, Lines({"down", "up"}));
}

TEST_F(LevelLogicButtonMoverTest, TheProPushesEveryFrameOrOncePerPressAndForcesAddUp) {
    // 200 px/s² on one unit of mass for one fixed step of 0.02 s: 4 px/s.
    Hold("ProUp", 10, FIXED);
    Frames(1, FIXED);
    EXPECT_NEAR(ProVelocity().y, 40, 1e-2f) << "ten frames held, ten pushes";
    Framed f = TakeFramed();
    EXPECT_EQ(f.presses, 10) << "its press event every frame";
    EXPECT_EQ(f.events, Lines({"pro down", "pro up"}));

    Hold("ProRight", 10, FIXED);
    Frames(1, FIXED);
    EXPECT_NEAR(ProVelocity().x, 4, 1e-2f) << "not persistent: one push a press however long";
    EXPECT_EQ(TakeFramed().events, Lines({"pro down", "pro up"}));

    Down(1, At("ProUp"));
    Down(2, At("ProRight"));
    Frames(4, FIXED);
    Up(1, At("ProUp"));
    Up(2, At("ProRight"));
    Frames(1, FIXED);
    EXPECT_NEAR(ProVelocity().x, 8, 1e-2f);
    // ProUp is held for six frames here: one from each Down and the four between. Six pushes of 4
    // px/s add 24 to the 40 left from the first hold, giving 64, while ProRight adds its single
    // push to the earlier one, 4 + 4 = 8.
    EXPECT_NEAR(ProVelocity().y, 40 + 4 * 6, 1e-2f) << "both held: the forces add up";
    EXPECT_EQ(TakeFramed().events, Lines({"pro down", "pro down", "pro up", "pro up"})) << "each button framed alone";
}

TEST_F(LevelLogicButtonMoverTest, TheProTriggersOnePushEvenDisabledAndWarnsForAnObjectNoEntryNames) {
    auto* pro = Get<LevelLogicButtonMoveControllerPro>("Pro");
    pro->SetEnabled(false);
    Hold("ProUp", 5, FIXED);
    Frames(1, FIXED);
    EXPECT_EQ(ProVelocity(), Vector2(0, 0)) << "disabled: no push";
    EXPECT_EQ(TakeFramed().events, Lines({"pro down", "pro up"})) << "but the hold is still framed";

    // The controller is still disabled: Trigger does not look at that, and gives one push of 4
    // px/s.
    pro->Trigger(Find("ProRight"));
    Frames(1, FIXED);
    EXPECT_NEAR(ProVelocity().x, 4, 1e-2f);
    // Tap is named by no entry and null is no object, so each call gives one warning and no push.
    pro->Trigger(Find("Tap"));
    pro->Trigger(nullptr);
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_EQ(pro->vectorData[0].GetButton(), Get<LevelLogicButtonMoveControllerPro::Button>("ProUp"))
        << "one hold button per entry, kept";
    EXPECT_EQ(Find("ProUp")->GetComponents<LevelLogicButtonMoveControllerPro::Button>().size(), 1u);
}

TEST_F(LevelLogicButtonMoverTest, AClickThatWasADragRaisesNothing) {
    Tap("Tap");
    EXPECT_EQ(TakeJournal(), Lines({"click"}));
    const Vector2 c = At("Tap");
    Down(1, c);
    // 60 pixels to the side turn the press into a drag, and the way back does not undo that; the
    // click depends on the whole gesture and not on where the finger is lifted.
    Move(1, c + Vector2{60, 0});
    Move(1, c);
    Up(1, c);
    EXPECT_TRUE(Journal().empty()) << "back on the spot, but it was a drag";
    MouseDown(c);
    MouseUp(c);
    EXPECT_EQ(TakeJournal(), Lines({"click"})) << "a mouse click too";
}

}  // namespace
}  // namespace levellogic_test
