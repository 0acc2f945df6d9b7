/*
 * Checks that the patch component changes its target image's sprite when called by reflection and
 * directly, clears it on null, and logs instead of failing when no target is set.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/Scripts/Patch/PatchSetImage.h"
#include "tests/game/Scripts/Component/WidgetFixture.h"

namespace widget_test {
namespace {

using Tallmoor::PatchSetImage;

TEST_F(WidgetTest, PatchSetImageSetsItsTargetsSpriteFromAnAuthoredCall) {
    auto* target = MakeObject("Target", {50, 50})->AddComponent<engine::Image>();
    auto* patch = MakeObject("Patch")->AddComponent<PatchSetImage>();
    patch->target = engine::Ref<engine::Image>(target);
    engine::Sprite* sprite = MakeSprite(8, 8);
    // The lookup goes by name and argument kind, as an authored call has no compile-time link to
    // the method.
    const engine::MethodInfo* set = patch->GetType().FindMethod("SetImage", engine::ArgKind::Object);
    ASSERT_NE(set, nullptr);
    set->invoke(*patch, engine::Argument::ObjectRef(engine::Ref<engine::Object>(sprite)));
    EXPECT_EQ(target->sprite(), sprite);
    EXPECT_EQ(target->rectTransform()->sizeDelta(), (engine::Vector2{50, 50})) << "the size stays";
    patch->SetImage(nullptr);
    EXPECT_EQ(target->sprite(), nullptr);

    // An empty reference must end in a log entry that names the object carrying the component.
    patch->target = {};
    patch->SetImage(sprite);
    EXPECT_TRUE(log.Contains("'Patch' has no target image"));
}

}  // namespace
}  // namespace widget_test
