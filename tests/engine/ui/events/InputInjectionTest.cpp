/*
 * Checks how injected input becomes visible frame by frame, without any user interface on top.
 * Injections are queued between frames, and each frame then shows touches, mouse state and typed
 * text as game code would read them. Step runs one frame and turns its touches into strings, while
 * Mouse names the state of button 0, so a sequence of frames can be compared as plain text.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/support/WorldTest.h"

namespace engine::testing {
namespace {

class InputInjectionTest : public testing_support::WorldTest {
protected:
    // "finger:phase@x,y" for every touch of the frame after one step.
    std::vector<std::string> Step() {
        Frames(1);
        std::vector<std::string> out;
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            // Indexed by the phase's number, so the names must stay in the order of the TouchPhase
            // values.
            static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            // Of the movement only x is printed; a change in y shows in the position but not after
            // the d.
            out.push_back(std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
                          std::to_string(static_cast<int>(t.position.x)) + "," +
                          std::to_string(static_cast<int>(t.position.y)) + " d" +
                          std::to_string(static_cast<int>(t.deltaPosition.x)));
        }
        return out;
    }
    // Button 0 as "down", "held", "up" or "-".
    static std::string Mouse() {
        // The two changes are asked about first, which leaves "held" for frames in which the
        // button was already down and stays so.
        if (Input::GetMouseButtonDown(0)) return "down";
        if (Input::GetMouseButtonUp(0)) return "up";
        return Input::GetMouseButton(0) ? "held" : "-";
    }
};

using Frame = std::vector<std::string>;

TEST_F(InputInjectionTest, TouchesShowTheirPhasesFrameByFrame) {
    Input::TouchDown(0, {10, 20});
    EXPECT_EQ(Input::touchCount(), 0) << "nothing shows before the next frame";
    EXPECT_EQ(Step(), (Frame{"0:Began@10,20 d0"}));
    EXPECT_EQ(Step(), (Frame{"0:Stationary@10,20 d0"}));
    Input::TouchMove(0, {15, 20});
    Input::TouchMove(0, {30, 20});
    Input::TouchDown(1, {500, 500});
    // The last position wins and the delta covers the whole gap: 30 - 10 = 20.
    EXPECT_EQ(Step(), (Frame{"0:Moved@30,20 d20", "1:Began@500,500 d0"})) << "moves in one gap add up";
    Input::TouchUp(0, {31, 20});
    Input::SimulateTouch(1, TouchPhase::Canceled, {500, 500});
    EXPECT_EQ(Step(), (Frame{"0:Ended@31,20 d1", "1:Canceled@500,500 d0"}));
    EXPECT_EQ(Step(), Frame{});
    // The finished touches are gone after one frame, so even index 0 is out of range.
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputInjectionTest, APressStateChangesAtMostOnceAFrame) {
    // A whole tap between two frames still shows as a press and then a release.
    Input::TouchDown(0, {1, 1});
    Input::TouchMove(0, {5, 1});
    Input::TouchUp(0, {5, 1});
    // The same finger lands again before its first tap has been shown. That press has to wait for
    // the frame after Ended, otherwise one of the two taps would be lost.
    Input::TouchDown(0, {9, 9});
    EXPECT_EQ(Step(), (Frame{"0:Began@1,1 d0"}));
    // The move was held back with the release, so the delta is 5 - 1 = 4.
    EXPECT_EQ(Step(), (Frame{"0:Ended@5,1 d4"}));
    EXPECT_EQ(Step(), (Frame{"0:Began@9,9 d0"}));
    EXPECT_EQ(Step(), (Frame{"0:Stationary@9,9 d0"}));

    Input::MouseDown(1, {3, 4});
    Input::MouseUp(1, {6, 8});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // The release position waits together with the release: the press frame shows (3, 4), the next
    // one (6, 8).
    EXPECT_EQ(Input::mousePosition(), (Vector3{3, 4, 0}));
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), (Vector3{6, 8, 0}));
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
}

TEST_F(InputInjectionTest, TheMouseFollowsTheTouchesUntilOneIsInjected) {
    std::vector<std::string> seen;
    Input::TouchDown(0, {100, 200});
    Frames(1);
    seen.push_back(Mouse());
    Input::TouchDown(1, {300, 300});
    // One finger lands as the other lifts. The simulated button stays held because a finger is
    // still down, and it goes up when the last one lifts.
    Input::TouchUp(0, {100, 200});
    Frames(1);
    seen.push_back(Mouse());
    EXPECT_EQ(Input::mousePosition(), (Vector3{100, 200, 0})) << "the first finger's position";
    Input::TouchUp(1, {300, 300});
    Frames(1);
    seen.push_back(Mouse());
    Frames(1);
    seen.push_back(Mouse());
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "held", "up", "-"}));
    EXPECT_FALSE(Input::mousePresent());

    Input::SetSimulateMouseWithTouches(false);
    Input::TouchDown(0, {1, 1});
    Frames(1);
    EXPECT_EQ(Mouse(), "-");
    // A real mouse event makes the mouse present, which the simulated one above did not.
    Input::MouseMove({7, 7});
    Frames(1);
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_EQ(Input::mousePosition(), (Vector3{7, 7, 0}));
    EXPECT_FALSE(Input::GetMouseButton(5)) << "no such button";

    Input::SetSimulateMouseWithTouches(true);
    // Finger 0 has not been lifted since the switch was off, so a second finger provides the new
    // press.
    Input::TouchDown(1, {400, 400});
    Frames(1);
    EXPECT_EQ(Mouse(), "-") << "with a real mouse, a finger presses no mouse button at the mouse's position";
}

TEST_F(InputInjectionTest, BadInjectionsAreWarnedAndIgnored) {
    Input::TouchMove(4, {1, 1});
    Input::MouseDown(7, {1, 1});
    EXPECT_EQ(Step(), Frame{});
    // The texts are compared whole and in order, so rewording a warning or adding one breaks this
    // test.
    EXPECT_EQ(log.Messages(LogType::Warning),
              (std::vector<std::string>{"Input: touch 4 is not down; Moved ignored",
                                        "Input: mouse button 7 does not exist; ignored"}));
}

TEST_F(InputInjectionTest, TypedTextShowsForOneFrame) {
    Input::TypeText("12");
    // Two calls in one gap are joined. The backspace is passed on as a character and does not
    // erase the 3; that is left to the reader of the string.
    Input::TypeText("3\b");
    Frames(1);
    EXPECT_EQ(Input::inputString(), "123\b");
    Frames(1);
    EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
}  // namespace engine::testing
