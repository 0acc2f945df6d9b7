/*
 * Captures a UI rectangle from a small rendered screen into a texture and checks its size and
 * pixels. The fixture builds a canvas that is 1920 units high on a screen of 192 pixels, so unit
 * sizes shrink by ten in the picture. A two-coloured card shows whether the picture is placed and
 * oriented correctly. After moving or scaling the card, the tests run a frame before capturing,
 * because the capture reads what is on the screen.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/Scripts/Util/CaptureUtil.h"
#include "tests/support/WorldTest.h"

namespace Tallmoor {
namespace {

using engine::Color32;
using engine::Vector2;

// A phone screen a tenth of the reference size: one screen pixel is ten canvas units.
class CaptureUtilTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Screen::SetResolution(108, 192);
        auto* canvasObject = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::CanvasScaler>();
        root = static_cast<engine::RectTransform*>(canvasObject->transform());
        // A red card with a blue lower-left quarter.
        card = Rect("Card", root, {0.5f, 0.5f}, {0, 0}, {400, 300});
        card->gameObject()->AddComponent<engine::Image>()->SetColor({1, 0, 0, 1});
        // Anchored to the card's lower-left corner with its centre at (100, 75), the 200 by 150
        // child covers exactly the card's lower-left quarter. As a child it is drawn over the
        // card.
        auto* corner = Rect("Corner", card, {0, 0}, {100, 75}, {200, 150});
        corner->gameObject()->AddComponent<engine::Image>()->SetColor({0, 0, 1, 1});
        // Lays the canvas out now, so tests start with final sizes and can capture without running
        // a frame first.
        engine::Canvas::ForceUpdateCanvases();
    }

    engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 position,
                                Vector2 size) {
        auto* go = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), name, parent);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        // With both anchors on the same point, the size delta is the rectangle's full size and
        // does not depend on the parent.
        rt->SetAnchorMin(anchor);
        rt->SetAnchorMax(anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    // Pixels are stored row by row from the bottom, so (0, 0) is the lower-left corner.
    static Color32 At(const engine::Texture2D& t, int x, int y) {
        return t.GetPixels32()[static_cast<size_t>(y * t.width() + x)];
    }

    engine::RectTransform* root = nullptr;
    engine::RectTransform* card = nullptr;
};

// The alpha of 255 matters in comparisons: an RGB24 texture stores no alpha and reads back as
// opaque.
const Color32 RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, BLACK{0, 0, 0, 255};

// The 400 by 300 card becomes 40 by 30 pixels and its blue quarter 20 by 15. Pixel (19, 14) is
// therefore the last blue one on the diagonal and (20, 15) the first red one.
TEST_F(CaptureUtilTest, ReadsTheRectangleInScreenPixels) {
    ASSERT_NEAR(root->sizeDelta().y, 1920, 1e-3f);
    std::unique_ptr<engine::Texture2D> picture = CaptureUtil::CaptureUGUI(card, root);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 40);
    EXPECT_EQ(picture->height(), 30);
    EXPECT_EQ(picture->format(), engine::TextureFormat::RGB24);
    EXPECT_FALSE(picture->mipChain());
    EXPECT_EQ(At(*picture, 0, 0), BLUE) << "lower-left corner";
    EXPECT_EQ(At(*picture, 19, 14), BLUE);
    EXPECT_EQ(At(*picture, 20, 15), RED);
    EXPECT_EQ(At(*picture, 39, 29), RED) << "upper-right corner";
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);

    card->SetLocalScale({0.5f, 0.5f, 1});
    engine::Canvas::ForceUpdateCanvases();
    Frames(1);
    picture = CaptureUtil::CaptureUGUI(card, root);
    EXPECT_EQ(picture->width(), 20) << "the local scale on x scales both sides";
    EXPECT_EQ(picture->height(), 15);
    EXPECT_EQ(At(*picture, 0, 0), BLUE);
    // The shrunken card is centred at row 96 and spans rows 88.5 to 103.5, so its edges fall
    // inside a pixel. The probe stays one pixel in from the corner.
    EXPECT_EQ(At(*picture, 18, 13), RED);
}

// The capture is clamped to the screen: what lies beyond it is never read and stays black.
TEST_F(CaptureUtilTest, APartOffTheScreenStaysBlack) {
    // In the first case the card's centre is at 540 + 440 = 980 and its right edge at 1180, 100
    // units past the 1080 wide canvas. That is ten pixels, so columns 30 to 39 are black. In the
    // second the centre is at 960 - 870 = 90 and the bottom edge at -60, which leaves six black
    // rows.
    const struct {
        Vector2 position;  // of the card's centre, canvas units from the screen's centre
        int blackFromX;    // first black column, or -1
        int blackBelowY;   // rows below this are black, or -1
    } cases[] = {
        {{440, 0}, 30, -1},     // 100 units (10 pixels) past the right edge
        {{0, -870}, -1, 6},     // 60 units below the bottom
        {{2000, 2000}, 0, -1},  // nowhere on the screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.position.x << ", " << c.position.y);
        log.Clear();
        card->SetAnchoredPosition(c.position);
        Frames(1);
        const auto picture = CaptureUtil::CaptureUGUI(card, root);
        ASSERT_EQ(picture->width(), 40);
        ASSERT_EQ(picture->height(), 30);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool black =
                    (c.blackFromX >= 0 && x >= c.blackFromX) || (c.blackBelowY >= 0 && y < c.blackBelowY);
                // The second branch matters as much as the first: without it, an entirely black
                // picture would pass.
                if (black)
                    ASSERT_EQ(At(*picture, x, y), BLACK) << x << ", " << y;
                else
                    ASSERT_NE(At(*picture, x, y), BLACK) << x << ", " << y;
            }
        }
        EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains("reaches outside the 108x192 screen"));
    }
}

// A null rectangle gives a null picture, but a root without height gives a picture of width 0.
// Callers therefore have to check the size as well as the pointer.
TEST_F(CaptureUtilTest, NothingToCaptureIsNoCrash) {
    EXPECT_EQ(CaptureUtil::CaptureUGUI(nullptr, root), nullptr);
    root->SetSizeDelta({1080, 0});  // a root without height
    const auto picture = CaptureUtil::CaptureUGUI(card, root);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 0);
}

}  // namespace
}  // namespace Tallmoor
