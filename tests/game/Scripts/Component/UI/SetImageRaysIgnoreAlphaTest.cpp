/*
 * Tests a component that, at its first frame, gives its image a minimum alpha for touches, so
 * clear pixels let them through. A half-clear image is touched on both sides before and after that
 * frame. The other tests cover images that cannot use the setting and an object without one.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/Scripts/Component/UI/SetImageRaysIgnoreAlpha.h"
#include "tests/game/Scripts/Component/WidgetFixture.h"

namespace widget_test {
namespace {

using Tallmoor::SetImageRaysIgnoreAlpha;

class SetImageRaysIgnoreAlphaTest : public WidgetTest {
protected:
    // A 200 x 100 image on the screen centre whose sprite is clear on its left half
    // (alpha 0.05) and opaque on its right half.
    void SetUp() override {
        WidgetTest::SetUp();
        // Two pixels stretched over 200 units: the clear one covers x 440 to 540, the opaque one
        // 540 to 640. The touches at 500 and 580 fall one in each.
        sprite = MakeSprite(2, 1);
        sprite->texture()->SetPixel(0, 0, {1, 1, 1, 0.05f});
        sprite->texture()->SetPixel(1, 0, {1, 1, 1, 1});
        image = MakeObject("Image")->AddComponent<engine::Image>();
        image->SetSprite(sprite);
    }

    engine::Sprite* sprite = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(SetImageRaysIgnoreAlphaTest, AtItsFirstFrameClearPixelsStopTakingTouches) {
    auto* ignore = image->gameObject()->AddComponent<SetImageRaysIgnoreAlpha>();
    // The default of 0.1 lies between the two alphas, 0.05 and 1, so it separates the halves.
    EXPECT_FLOAT_EQ(ignore->minThreshold, 0.1f);
    EXPECT_TRUE(HitAt({500, 960})) << "before its first frame";
    Frames(1);
    EXPECT_FLOAT_EQ(image->alphaHitTestMinimumThreshold(), 0.1f);
    EXPECT_FALSE(HitAt({500, 960})) << "the clear half lets the touch through";
    EXPECT_TRUE(HitAt({580, 960})) << "the opaque half takes it";
}

TEST_F(SetImageRaysIgnoreAlphaTest, AnUnreadableTextureOrNoSpriteChangesNothing) {
    // Testing alpha means reading pixels, which needs a readable texture. Without one the
    // threshold stays 0 and the whole rectangle keeps taking touches.
    sprite->texture()->SetReadable(false);
    image->gameObject()->AddComponent<SetImageRaysIgnoreAlpha>();
    auto* bare = MakeObject("Bare")->AddComponent<engine::Image>();
    // This image has no sprite, so there are no pixels to test and it is left alone too.
    bare->gameObject()->AddComponent<SetImageRaysIgnoreAlpha>();
    Frames(1);
    EXPECT_EQ(image->alphaHitTestMinimumThreshold(), 0);
    EXPECT_EQ(bare->alphaHitTestMinimumThreshold(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
}

TEST_F(SetImageRaysIgnoreAlphaTest, WithoutAnImageItWarns) {
    // A missing image is reported, while an image that merely cannot use the threshold is passed
    // over silently.
    MakeObject("Plain")->AddComponent<SetImageRaysIgnoreAlpha>();
    Frames(1);
    EXPECT_TRUE(log.Contains("'Plain' has no image")) << "one warning, no crash";
}

}  // namespace
}  // namespace widget_test
