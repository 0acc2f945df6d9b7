/*
 * Checks small helpers for colours, vectors, transforms and scroll views against values worked out
 * by hand. The colour and vector tests call the helpers directly; the others build a tree from
 * JSON with Build and find its parts by path with Rect. CenterPointTest adds a scroll view with
 * one item and asks, through CenterOn, which normalized position brings that item to the middle of
 * the view.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "game/Scripts/Extension/ColorExtension.h"
#include "game/Scripts/Extension/ScrollRectExtension.h"
#include "game/Scripts/Extension/TransformExtension.h"
#include "game/Scripts/Extension/VectorExtension.h"
#include "tests/support/WorldTest.h"

namespace Tallmoor {
namespace {

using engine::Vector2;
using engine::Vector3;

class ExtensionTest : public testing_support::WorldTest {
protected:
    // A text that does not parse is recorded as a failure and gives null. EXPECT is used because
    // ASSERT cannot be used in a function that returns a value.
    engine::GameObject* Build(const std::string& json) {
        auto t = engine::Template::Parse(json, "Assets/extension.prefab");
        EXPECT_TRUE(t.has_value());
        return t ? t->Instantiate() : nullptr;
    }
    // The cast is unchecked, so the path must lead to a child whose transform is a RectTransform.
    // "Plain" in CORNER has an ordinary one and is looked up with Find instead.
    static engine::RectTransform* Rect(engine::GameObject* root, const std::string& path) {
        return static_cast<engine::RectTransform*>(root->transform()->Find(path));
    }
};

TEST_F(ExtensionTest, SetAlphaReplacesOnlyTheAlpha) {
    EXPECT_EQ(ColorExtension::SetAlpha({0.1f, 0.2f, 0.3f, 0.4f}, 0.9f), (engine::Color{0.1f, 0.2f, 0.3f, 0.9f}));
    EXPECT_EQ(ColorExtension::SetAlpha(engine::Color::white(), 0).a, 0);
}

TEST_F(ExtensionTest, RoundTakesHalvesToTheEvenNeighbour) {
    // A half goes to the even side: 0.5 becomes 0, 1.5 becomes 2 and -2.5 becomes -2. Rounding
    // halves away from zero would give 1, 2 and -3.
    EXPECT_EQ(VectorExtension::Round({0.5f, 1.5f, -2.5f}), (Vector3{0, 2, -2}));
    EXPECT_EQ(VectorExtension::Round({2.49f, -0.51f, 3.5f}), (Vector3{2, -1, 4}));
    // Large and infinite values have to come through unchanged, which a detour through an integer
    // type could not give for infinity. The -0.4 may round to negative zero, which still compares
    // equal to 0.
    const Vector3 big = VectorExtension::Round({1e9f, -0.4f, INFINITY});
    EXPECT_EQ(big.x, 1e9f);
    EXPECT_EQ(big.y, 0);
    EXPECT_EQ(big.z, INFINITY);
}

// A parent at (10, 0) scaled by 2 holding a 200 x 100 rectangle with its pivot at its
// lower-left corner, 5 units up and right of the parent's centre.
constexpr const char* CORNER = R"({"root": {"name": "Parent",
  "transform": {"type": "engine.RectTransform", "fields": {"localPosition": [10, 0, 0], "localScale": [2, 2, 1]}},
  "children": [{"name": "Box", "transform": {"type": "engine.RectTransform",
    "fields": {"pivot": [0, 0], "sizeDelta": [200, 100], "anchoredPosition": [5, 5]}}},
               {"name": "Plain", "transform": {"fields": {"localPosition": [1, 2, 3]}}}]}})";

TEST_F(ExtensionTest, CenterPointsOfTransforms) {
    engine::GameObject* root = Build(CORNER);
    // The pivot lands at 10 + 2 * 5 = 20 and 0 + 2 * 5 = 10. CenterPoint adds half the size
    // without the scale: 20 + 100 = 120 and 10 + 50 = 60.
    engine::RectTransform* box = Rect(root, "Box");
    // Straight after the build, before any layout pass: the box sits at (20, 10).
    EXPECT_EQ(TransformExtension::CenterPoint(*box), (Vector3{120, 60, 0})) << "the rectangle's own units, unscaled";
    // The parent's scale and position apply to the local (1, 2, 3): 10 + 2 * 1 = 12, 2 * 2 = 4,
    // and z stays 3.
    EXPECT_EQ(TransformExtension::CenterPoint(*root->transform()->Find("Plain")), (Vector3{12, 4, 3}))
        << "no rectangle: the world position";
    // Here the half size is scaled as well: 20 + 2 * 100 = 220 and 10 + 2 * 50 = 110. The two
    // helpers agree only where the scale is 1.
    EXPECT_EQ(ScrollRectExtension::ClearPivotOffset(*box), (Vector3{220, 110, 0})) << "through the parent's scale";
}

// A 400 x 400 view; a column of content as wide as the view, whose height each test sets,
// with a 100 high item at `y` below the content's top.
constexpr const char* LIST = R"({"root": {"name": "Scroll",
  "transform": {"type": "engine.RectTransform", "fields": {"sizeDelta": [400, 400]}},
  "components": [{"type": "engine.ScrollRect", "fields": {"content": {"ref": 1}, "movementType": 2}}],
  "children": [{"name": "Content", "transform": {"id": 1, "type": "engine.RectTransform",
      "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1200]}},
    "children": [{"name": "Item", "transform": {"type": "engine.RectTransform",
      "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [400, 100]}}}]}]}})";

class CenterPointTest : public ExtensionTest {
protected:
    void SetUp() override {
        ExtensionTest::SetUp();
        root = Build(LIST);
        scroll = root->GetComponent<engine::ScrollRect>();
        item = Rect(root, "Content/Item");
    }
    // Places the item with its top itemTop below the content's top and returns the position for
    // it. The item hangs from the top edge by its centre, so half its height of 100 is added, and
    // down is negative.
    Vector2 CenterOn(float itemTop) {
        item->SetAnchoredPosition({0, -itemTop - 50});
        return ScrollRectExtension::CenterPoint(*scroll, *item);
    }
    engine::GameObject* root = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* item = nullptr;
};

TEST_F(CenterPointTest, BringsTheTargetOverTheMiddleOfTheView) {
    ASSERT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "at the top";
    // The scroll range is 1200 - 400 = 800. The item's centre is at 600, so the view must start at
    // 600 - 200 = 400, and 1 - 400 / 800 = 0.5.
    EXPECT_FLOAT_EQ(CenterOn(550).y, 0.5f) << "the middle of the content";
    EXPECT_FLOAT_EQ(CenterOn(350).y, 0.75f);
    // The centre at 50 would need a start of -150, giving 1.1875, which is cut to 1. The item at
    // 1100 would need a start of 950, giving -0.1875, which is cut to 0.
    EXPECT_FLOAT_EQ(CenterOn(0).y, 1) << "clamped at the top";
    EXPECT_FLOAT_EQ(CenterOn(1100).y, 0) << "clamped at the bottom";

    // From another position the answer is the same place.
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(CenterOn(350).y, 0.75f);
}

TEST_F(CenterPointTest, NoRoomToScrollKeepsThePosition) {
    // The horizontal range is 400 - 400 = 0, so dividing by it would give no usable number. The
    // current x has to come back instead.
    const float x = scroll->horizontalNormalizedPosition();
    EXPECT_FLOAT_EQ(CenterOn(550).x, x) << "content as wide as the view";
    EXPECT_TRUE(std::isfinite(CenterOn(550).x));

    Rect(root, "Content")->SetSizeDelta({0, 400});
    const float y = scroll->verticalNormalizedPosition();
    EXPECT_FLOAT_EQ(CenterOn(300).y, y) << "content as high as the view";
    // The range is now negative, 300 - 400 = -100, and counts as no room just like zero. The
    // position is read again because the content has changed since y was taken.
    Rect(root, "Content")->SetSizeDelta({0, 300});
    EXPECT_FLOAT_EQ(CenterOn(200).y, scroll->verticalNormalizedPosition()) << "content smaller than the view";

    scroll->SetContent(nullptr);
    const Vector2 none = ScrollRectExtension::CenterPoint(*scroll, *item);
    EXPECT_EQ(none, scroll->normalizedPosition()) << "no content";
}

}  // namespace
}  // namespace Tallmoor
