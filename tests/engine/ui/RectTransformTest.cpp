/*
 * Checks how anchors, pivot, anchored position and size delta place a rectangle, and how that
 * placement survives resizing, reparenting and conversion to and from screen points. Most tests
 * hang a child on a 400 x 200 panel in the middle of the canvas and compare it with numbers worked
 * out by hand. Local values are measured from the panel's centre, world values in screen pixels,
 * where the panel's centre is (540, 960) until a test moves it.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {
namespace {

class RectTransformTest : public UITest {
protected:
    // The base set-up must run first, since the panel is placed on the canvas it prepares. Each
    // test gets a new fixture, so changes to the panel do not carry over.
    void SetUp() override {
        UITest::SetUp();
        // A 400 x 200 panel in the middle of the 1080 x 1920 canvas.
        panel = MakeRect("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    }
    RectTransform* panel = nullptr;
};

// The first five vectors after the name are inputs, the rest expected results. Cases are filled in
// by position, so reordering the fields would silently change their meaning. `rect` is x, y, width
// and height measured from the pivot; `localPosition` is measured from the panel's centre.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;
    Vector2 localPosition, offsetMin, offsetMax;
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // The top-left case in numbers: the anchor is the panel corner (-200, 100), and adding (15,
    // -25) gives the local position (-185, 75). With the pivot at the top left, the 50 x 30
    // rectangle starts at (0, -30), and its offsets from the anchor are (15, -55) and (65, -25).
    const AnchorCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {-50, -25, 100, 50},
         {10, 20},
         {-40, -5},
         {60, 45}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {-190, -80, 380, 160},
         {0, 0},
         {10, 20},
         {-10, -20}},
        {"top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {15, -25},
         {50, 30},
         {0, -30, 50, 30},
         {-185, 75},
         {15, -55},
         {65, -25}},
        {"stretched across, pivot bottom right",
         {0, 0.5f},
         {1, 0.5f},
         {1, 0},
         {-5, 10},
         {-10, 40},
         {-390, 0, 390, 40},
         {195, 10},
         {5, 10},
         {-5, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeRect(c.name, c.anchorMin, c.anchorMax, c.anchoredPosition, c.sizeDelta, c.pivot, panel);
        ExpectNear(rt->rect(), c.rect, "rect");
        ExpectNear(Vector2(rt->localPosition()), c.localPosition, "local position");
        ExpectNear(rt->offsetMin(), c.offsetMin, "offset min");
        ExpectNear(rt->offsetMax(), c.offsetMax, "offset max");

        // The offsets alone rebuild the same rectangle from any size and position.
        RectTransform* again =
            MakeRect(std::string(c.name) + " again", c.anchorMin, c.anchorMax, {3, 7}, {1, 1}, c.pivot, panel);
        // The odd starting size and position must leave no trace. In the centred case the offsets
        // (-40, -5) and (60, 45) give a size delta of (100, 50), and the pivot halfway between
        // them gives the anchored position (10, 20).
        again->SetOffsetMin(c.offsetMin);
        again->SetOffsetMax(c.offsetMax);
        ExpectNear(again->sizeDelta(), c.sizeDelta, "size delta from offsets");
        ExpectNear(again->anchoredPosition(), c.anchoredPosition, "anchored position from offsets");
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectangle) {
    RectTransform* fill = MakeRect("Fill", {0, 0}, {1, 1}, {0, 0}, {-20, -20}, {0.5f, 0.5f}, panel);
    RectTransform* badge = MakeRect("Badge", {1, 1}, {1, 1}, {-10, -10}, {20, 20}, {1, 1}, panel);
    // The panel grows to 600 x 300 and moves; the world corners follow the anchors.
    panel->SetSizeDelta({600, 300});
    panel->SetAnchoredPosition({100, 0});
    // The size delta is added to the span of the anchors: 600 - 20 = 580 and 300 - 20 = 280. The
    // centred pivot then puts the lower left corner at (-290, -140).
    ExpectNear(fill->rect(), {-290, -140, 580, 280}, "stretched child resized");
    ExpectNear(WorldRect(fill), Rect::MinMaxRect(540 + 100 - 290, 960 - 140, 540 + 100 + 290, 960 + 140), "fill world");
    ExpectNear(WorldRect(badge), Rect::MinMaxRect(640 + 300 - 30, 960 + 150 - 30, 640 + 300 - 10, 960 + 150 - 10),
               "badge keeps its corner");
    ExpectNear(badge->anchoredPosition(), {-10, -10}, "anchored position kept");

    // A local position written through the plain transform becomes the anchored one.
    badge->SetLocalPosition({0, 0, 5});
    ExpectNear(badge->anchoredPosition(), {-300, -150}, "direct local write taken in");
    panel->SetSizeDelta({400, 200});
    ExpectNear(Vector2(badge->localPosition()), {-100, -50}, "then it follows the anchor again");
    EXPECT_FLOAT_EQ(badge->localPosition().z, 5) << "depth untouched";
}

TEST_F(RectTransformTest, SizeAndEdgeHelpers) {
    RectTransform* rt = MakeRect("R", {0, 0}, {1, 0}, {0, 0}, {-100, 50}, {0.5f, 0.5f}, panel);
    // The anchors span the panel's 400 units, so a width of 120 needs a size delta of 120 - 400 =
    // -280; the height is left alone.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120);
    ExpectNear(rt->rect().size(), {120, 50}, "sized on x with stretched anchors");
    ExpectNear(rt->sizeDelta(), {-280, 50}, "size delta relative to the parent width");
    // Changes the y axis and leaves x as it was. The panel's top edge is at 960 + 100 = 1060, so
    // an inset of 10 and a height of 30 give 1020..1050.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
    ExpectNear(rt->anchorMin(), {0, 1}, "anchored to the top");
    ExpectNear(WorldRect(rt), Rect::MinMaxRect(540 - 60, 960 + 100 - 40, 540 + 60, 960 + 100 - 10),
               "10 below the top edge");
}

TEST_F(RectTransformTest, ReparentingKeepsWorldCorners) {
    RectTransform* other = MakeRect("Other", {0, 0}, {1, 1}, {0, 0}, {-200, -600}, {0.2f, 0.7f});
    other->SetLocalScale({2, 2, 1});
    RectTransform* child = MakeRect("Child", {0, 0}, {1, 1}, {5, -5}, {-40, -20}, {0.3f, 0.6f}, panel);
    const Rect before = WorldRect(child);
    // World placement is kept by default. Child stays 360 x 180 and its scale halves to undo the
    // parent's 2. Since the anchors now span 880 x 1320, the size delta has to change to keep that
    // size, and the wider tolerance allows for rounding on the way.
    child->SetParent(other);
    ExpectNear(WorldRect(child), before, "world corners kept", 1e-2f);
    ExpectNear(child->anchorMin(), {0, 0}, "anchors kept");
    ExpectNear(child->rect().size(), before.size(), "the size stays; the local scale takes the parent's in", 1e-2f);
    ExpectNear(child->localScale(), {0.5f, 0.5f, 1}, "local scale");

    // Without keeping the world placement, the local values stay.
    RectTransform* local = MakeRect("Local", {0, 0}, {1, 1}, {5, -5}, {-40, -20}, {0.5f, 0.5f}, panel);
    local->SetParent(other, false);
    ExpectNear(local->anchoredPosition(), {5, -5}, "anchored position kept");
    ExpectNear(local->sizeDelta(), {-40, -20}, "size delta kept");
    // Here the kept size delta meets a larger parent, so the rectangle grows to 880 - 40 = 840 by
    // 1320 - 20 = 1300.
    ExpectNear(local->rect().size(), other->rect().size() + Vector2{-40, -20}, "stretched over the new parent");
}

TEST_F(RectTransformTest, ATakenOverPlainTransformKeepsItsPosition) {
    GameObject* go = GameObject::Create("Plain", panel);
    go->transform()->SetLocalPosition({30, 40, 0});
    // The new component takes the place of the plain transform, so the object is asked for its
    // transform again below and has to return this one.
    auto* rt = go->AddComponent<RectTransform>();
    ASSERT_EQ(go->transform(), rt);
    ExpectNear(Vector2(rt->localPosition()), {30, 40}, "local position");
    ExpectNear(rt->anchoredPosition(), {30, 40}, "anchored from the centre anchors");
    ExpectNear(rt->rect().size(), {100, 100}, "default size");
}

TEST_F(RectTransformTest, ScreenPointsAndLocalPoints) {
    Screen::SetResolution(720, 1280);  // canvas scale 2/3
    RectTransform* rt = MakeRect("Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 60}, {200, 100});
    const float s = 720.0f / 1080.0f;
    // The box's centre lands at (360 + 100, 640 + 40) = (460, 680): canvas units shrink by s on
    // the way to pixels, and the conversion back has to divide by it.
    const Vector2 centre{360 + 150 * s, 640 + 60 * s};
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, centre, nullptr, local));
    ExpectNear(local, {0, 0}, "centre");
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, centre + Vector2{100 * s, 50 * s}, local));
    ExpectNear(local, {100, 50}, "corner in canvas units");
    ExpectNear(Vector2(rt->TransformPoint({local.x, local.y, 0})), centre + Vector2{100 * s, 50 * s}, "and back");
    // The half size is 100 x 50 canvas units, so 99 and -49 fall just inside and 101 just outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, centre + Vector2{99 * s, -49 * s}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, centre + Vector2{101 * s, 0}));

    // Turned a quarter: the rectangle's x now points up the screen.
    rt->SetLocalEulerAngles({0, 0, 90});
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, centre + Vector2{0, 80 * s}, local));
    ExpectNear(local, {80, 0}, "rotated");
    // The point 80 units above the centre is local (80, 0), within the half width of 100. The one
    // 80 units to the right is local (0, -80), beyond the half height of 50, though it would hit
    // the unturned box.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, centre + Vector2{0, 80 * s}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, centre + Vector2{80 * s, 0}));
    // Seen edge-on there is no point on its plane.
    rt->SetLocalEulerAngles({0, 90, 0});
    // The plane now runs along the line of sight, so the call must report failure; `local` holds
    // no usable point and is not read.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, centre, local));
}

}  // namespace
}  // namespace engine::testing
