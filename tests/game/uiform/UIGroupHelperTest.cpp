/*
 * Checks how the form groups lay themselves out and sort: the device's safe area becomes named
 * insets per direction, the insets become rect offsets, and a group's depth becomes its canvas
 * order. Make sets the screen before it creates the groups, because the insets are read once and a
 * later change of the safe area is ignored. SetArea changes one named inset and moves the non-fill
 * groups; insets of the same direction add up.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Screen.h"
#include "framework/ui/UI.h"
#include "framework/ui/UIGroup.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/AppFramework/UIForm/UIGroupHelper.h"
#include "tests/support/WorldTest.h"

namespace uiform_test {
namespace {

using Tallmoor::UIFormHelper;
using Tallmoor::UIGroupHelper;
using Direction = UIGroupHelper::Direction;
using engine::Vector2;

// Listed from back to front; the sorting test relies on this order.
const std::vector<std::string> GROUPS{"BackGround-Fill", "Base", "Top", "Popup-Fill", "Tips", "Test"};

class UIGroupHelperTest : public testing_support::WorldTest {
protected:
    // The screen as the device reports it, then the groups, then their first frame.
    void Make(int width, int height, engine::Rect safe) {
        // Resolution and safe area have to be in place before the groups exist, or they would take
        // their insets from the previous screen.
        engine::Screen::SetResolution(width, height);
        engine::Screen::SetSafeArea(safe);
        UIFormHelper::CreateGroups();
        Frames(1);
    }
    static UIGroupHelper* Group(const std::string& name) {
        return dynamic_cast<UIGroupHelper*>(framework::UI::GetUIGroup(name)->Helper());
    }
    // Every group's offsets: the fill groups must cover the screen, the others `min`/`max`.
    static void ExpectLayout(Vector2 min, Vector2 max) {
        // The offsets are measured from the corners of the screen: inward is positive for the
        // lower left and negative for the upper right.
        for (const std::string& name : GROUPS) {
            SCOPED_TRACE(name);
            engine::RectTransform* rect = Group(name)->rectTransform.Get();
            const bool fill = name.ends_with("Fill");
            EXPECT_EQ(rect->anchorMin(), (Vector2{0, 0}));
            EXPECT_EQ(rect->anchorMax(), (Vector2{1, 1}));
            EXPECT_EQ(rect->offsetMin(), (fill ? Vector2{0, 0} : min));
            EXPECT_EQ(rect->offsetMax(), (fill ? Vector2{0, 0} : max));
        }
    }
};

TEST_F(UIGroupHelperTest, SafeInsetsFromTheDeviceWithHalfTheBottomOne) {
    struct Case {
        const char* device;
        int width, height;
        engine::Rect safe;
        float up, down, left, right;
    };
    // In the second case the safe area starts at 60 and is 2260 high, so 2400 - 60 - 2260 = 80 is
    // lost at the top, giving -80, and half of the lower 60 gives 30. In the third, 2400 - 90 -
    // 2190 = 120 is lost on the right, giving -120, and the lower 40 becomes 20.
    const std::vector<Case> cases{
        {"no notch", 1080, 1920, {0, 0, 1080, 1920}, 0, 0, 0, 0},
        {"notch and bar", 1080, 2400, {0, 60, 1080, 2400 - 60 - 80}, -80, 30, 0, 0},
        {"side cut-outs", 2400, 1080, {90, 40, 2400 - 90 - 120, 1080 - 40}, 0, 20, 90, -120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Insets are read once, so each device needs a new world to have its own read.
        engine::Engine::ResetWorld();
        Make(c.width, c.height, c.safe);
        const auto& area = UIGroupHelper::Area();
        EXPECT_EQ(area[Direction::UP].at("safe"), c.up);
        EXPECT_EQ(area[Direction::DOWN].at("safe"), c.down);
        EXPECT_EQ(area[Direction::LEFT].at("safe"), c.left);
        EXPECT_EQ(area[Direction::RIGHT].at("safe"), c.right);
        ExpectLayout({c.left, c.down}, {c.right, c.up});
    }
}

TEST_F(UIGroupHelperTest, TheInsetsAreReadOnce) {
    Make(1080, 2400, {0, 60, 1080, 2260});
    engine::Screen::SetSafeArea({0, 0, 1080, 2400});
    // Writes back the value already stored, which prompts a new layout without changing any inset.
    // The offsets stay at 30 and -80 although the device now reports a full safe area.
    UIGroupHelper::SetArea(Direction::UP, "safe", UIGroupHelper::Area()[Direction::UP].at("safe"));
    ExpectLayout({0, 30}, {0, -80});
}

TEST_F(UIGroupHelperTest, TheBannerInsetRaisesEveryNonFillGroupAndBack) {
    Make(1080, 2400, {0, 60, 1080, 2260});
    UIGroupHelper::SetArea(Direction::DOWN, "banner", 150);
    // The banner's 150 is added to the safe inset of 30, while the fill groups stay at 0.
    ExpectLayout({0, 180}, {0, -80});
    UIGroupHelper::SetArea(Direction::DOWN, "banner", 0);
    ExpectLayout({0, 30}, {0, -80});
    EXPECT_EQ(UIGroupHelper::Area()[Direction::DOWN].size(), 2u) << "an inset set to 0 stays";
}

TEST_F(UIGroupHelperTest, OnlyTheExactFillSuffixCoversTheScreen) {
    Make(1080, 2400, {0, 60, 1080, 2260});
    ASSERT_TRUE(framework::UI::AddUIGroup("Popup-fill", 9));
    Frames(1);
    // The lower-case "fill" does not match, so the group keeps the lower inset of 30 like any
    // ordinary one.
    EXPECT_EQ(Group("Popup-fill")->rectTransform->offsetMin(), (Vector2{0, 30}));
    EXPECT_EQ(UIGroupHelper::GetAllGroups().size(), GROUPS.size() + 1);
}

TEST_F(UIGroupHelperTest, EachGroupSortsAtItsDepthTimesOneHundred) {
    Make(1080, 1920, {0, 0, 1080, 1920});
    // Starts below zero so that a first group at sorting order 0 still counts as greater.
    int previous = -1;
    for (const std::string& name : GROUPS) {
        SCOPED_TRACE(name);
        const engine::Canvas* canvas = Group(name)->canvas.Get();
        EXPECT_TRUE(canvas->overrideSorting());
        EXPECT_EQ(canvas->sortingOrder(), framework::UI::GetUIGroup(name)->Depth() * UIGroupHelper::DEPTH_FACTOR);
        EXPECT_GT(canvas->sortingOrder(), previous) << "drawn in table order";
        previous = canvas->sortingOrder();
    }
    // The canvas follows SetDepth at once, with no frame in between: depth 3 gives 3 * 100 = 300.
    framework::UI::GetUIGroup("Tips")->SetDepth(0);
    EXPECT_EQ(Group("Tips")->canvas->sortingOrder(), 0);
    framework::UI::GetUIGroup("Tips")->SetDepth(3);
    EXPECT_EQ(Group("Tips")->canvas->sortingOrder(), 300);
}

}  // namespace
}  // namespace uiform_test
