/*
 * Tests that a panel is stretched over its parent less the screen's insets, and that this is
 * worked out only when the component is enabled. The insets come from the safe area and from areas
 * that other code reserves, such as a banner.
 */
#include <gtest/gtest.h>

#include "engine/ui/Screen.h"
#include "game/Scripts/AppFramework/UIForm/UIGroupHelper.h"
#include "game/Scripts/Component/UI/SetSafeRect.h"
#include "tests/game/Scripts/Component/WidgetFixture.h"

namespace widget_test {
namespace {

using engine::Vector2;
using Tallmoor::SetSafeRect;
using Tallmoor::UIGroupHelper;

TEST_F(WidgetTest, SetSafeRectCoversItsParentMinusEveryInsetEachTimeItIsEnabled) {
    // A notch of 60 at the top and a bar of 80 at the bottom: top inset -80, bottom 30.
    engine::Screen::SetResolution(1080, 2400);
    engine::Screen::SetSafeArea({0, 60, 1080, 2260});
    // The size of 300 and the position of 25 are there to be overwritten; any trace left would
    // shift the offsets.
    engine::GameObject* panel = MakeObject("Panel", {300, 300});
    auto* rect = static_cast<engine::RectTransform*>(panel->transform());
    rect->SetAnchoredPosition({25, 25});
    panel->AddComponent<SetSafeRect>();
    EXPECT_EQ(rect->anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(rect->anchorMax(), (Vector2{1, 1}));
    // With full-stretch anchors the offsets are the insets themselves: offsetMin.y lifts the
    // bottom edge, and a negative offsetMax.y lowers the top one.
    EXPECT_EQ(rect->offsetMin(), (Vector2{0, 30}));
    EXPECT_EQ(rect->offsetMax(), (Vector2{0, -80}));

    UIGroupHelper::SetArea(UIGroupHelper::Direction::DOWN, "banner", 150);
    EXPECT_EQ(rect->offsetMin(), (Vector2{0, 30})) << "laid out again only when enabled";
    panel->SetActive(false);
    panel->SetActive(true);
    // The reserved 150 is added to the inset of 30, giving 180, and the top is unaffected.
    EXPECT_EQ(rect->offsetMin(), (Vector2{0, 180}));
    EXPECT_EQ(rect->offsetMax(), (Vector2{0, -80}));
}

}  // namespace
}  // namespace widget_test
