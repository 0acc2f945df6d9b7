/*
 * Checks how a root canvas derives its scale from the screen size, how rectangles below it follow,
 * and how nested canvases relate to it. Tests change the Screen or the fixture's scaler and read
 * the canvas and world rectangles at once, without running a frame. World units are screen pixels
 * here, while rect() is in canvas units, so the two differ by the scale factor.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UITest.h"

namespace engine::testing {
namespace {

class CanvasTest : public UITest {};

TEST_F(CanvasTest, ScalerFitsTheReferenceResolutionToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
        Vector2 canvasSize;
    };
    // Match 0 takes width / 1080 and match 1 takes height / 1920. For 1080x2400 matched on height
    // the scale is 2400 / 1920 = 1.25 and the canvas is 1080 / 1.25 = 864 units wide. In the 0.5
    // case both ratios are 4/3, so the blend must give 4/3 too.
    const Case cases[] = {
        {1080, 1920, 0, 1, {1080, 1920}},
        {720, 1280, 0, 2.0f / 3.0f, {1080, 1920}},
        {1440, 2560, 0, 4.0f / 3.0f, {1080, 1920}},
        {1080, 2400, 0, 1, {1080, 2400}},     // a taller phone matched on width
        {1080, 2400, 1, 1.25f, {864, 1920}},  // the same matched on height
        {1440, 2560, 0.5f, 4.0f / 3.0f, {1080, 1920}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
        scaler->SetMatchWidthOrHeight(c.match);
        Screen::SetResolution(c.width, c.height);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        ExpectNear(root->rect().size(), c.canvasSize, "canvas size in canvas units", 1e-2f);
        ExpectNear(root->lossyScale(), {c.scale, c.scale, 1}, "canvas scale");
        ExpectNear(WorldRect(root), Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)),
                   "covers the screen in pixels", 1e-2f);
    }
}

TEST_F(CanvasTest, StretchedContentFollowsTheScreen) {
    RectTransform* full = MakeRect("Full", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The pivot sits on the top edge, so the bar grows downwards from the top of the screen. Its
    // 100 units become 125 pixels at scale 1.25.
    RectTransform* topBar = MakeRect("Top", {0, 1}, {1, 1}, {0, 0}, {0, 100}, {0.5f, 1});
    scaler->SetMatchWidthOrHeight(1);
    Screen::SetResolution(1080, 2400);
    ExpectNear(WorldRect(full), {0, 0, 1080, 2400}, "full screen", 1e-2f);
    ExpectNear(WorldRect(topBar), Rect::MinMaxRect(0, 2400 - 125, 1080, 2400), "top bar at the top, 100 units high",
               1e-2f);
    // Without a live scaler the canvas uses its own factor.
    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    ExpectNear(root->rect().size(), {1080, 2400}, "pixel-sized canvas");
    canvas->SetScaleFactor(2);
    ExpectNear(root->rect().size(), {540, 1200}, "halved by a factor of 2");
}

TEST_F(CanvasTest, ScreenRefusesBadValues) {
    // One bad side refuses the whole call: the height of 100 is valid but is not taken either.
    Screen::SetResolution(0, 100);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_TRUE(log.Contains("resolution 0x100 refused"));
    Screen::SetSafeArea({0, 60, 1080, 1780});
    ExpectNear(Screen::safeArea(), {0, 60, 1080, 1780}, "safe area set");
    // A refused area leaves the one set before in place and does not fall back to the full screen.
    Screen::SetSafeArea({0, 0, -5, 10});
    ExpectNear(Screen::safeArea(), {0, 60, 1080, 1780}, "negative size refused");
    Screen::SetResolution(720, 1280);
    ExpectNear(Screen::safeArea(), {0, 0, 720, 1280}, "a new resolution starts with the whole screen");
}

TEST_F(CanvasTest, NestedCanvasesAndTheirRoot) {
    RectTransform* group = MakeRect("Group", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* nested = group->gameObject()->AddComponent<Canvas>();
    EXPECT_TRUE(canvas->isRootCanvas());
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), canvas);
    EXPECT_EQ(nested->sortingCanvas(), canvas) << "draws with its parent until it overrides sorting";
    // Sorting is separate from scaling: after the override the nested canvas sorts on its own but
    // still takes its scale factor from the root.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(300);
    EXPECT_EQ(nested->sortingCanvas(), nested);
    Screen::SetResolution(720, 1280);
    EXPECT_NEAR(nested->scaleFactor(), 2.0f / 3.0f, 1e-5f) << "the root's factor";
    ExpectNear(WorldRect(group), {0, 0, 720, 1280}, "a nested canvas is laid out like any rectangle", 1e-2f);
}

}  // namespace
}  // namespace engine::testing
