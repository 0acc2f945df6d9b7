/*
 * Checks how the alpha, interactable and raycast settings of nested canvas groups combine for an
 * object below them. The static Effective queries start from a leaf and take in the groups above
 * it, and an Image multiplies its own alpha by the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {
namespace {

class CanvasGroupTest : public UITest {};

TEST_F(CanvasGroupTest, AlphaStaysInRange) {
    auto* g = root->gameObject()->AddComponent<CanvasGroup>();
    // NAN needs its own case because it fails every comparison, so a plain clamp can let it
    // through.
    const struct { float set, read; } cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-0.2f, 0}, {NAN, 0}, {1, 1}};
    for (const auto& c : cases) {
        g->SetAlpha(c.set);
        EXPECT_FLOAT_EQ(g->alpha(), c.read) << "set " << c.set;
    }
}

TEST_F(CanvasGroupTest, GroupsMultiplyDownToAGroupThatIgnoresItsParents) {
    RectTransform* outer = MakeRect("Outer", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform* inner = MakeRect("Inner", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, outer);
    RectTransform* leaf = MakeRect("Leaf", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, inner);
    auto* image = leaf->gameObject()->AddComponent<Image>();
    image->SetColor({1, 1, 1, 0.8f});
    auto* a = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* b = inner->gameObject()->AddComponent<CanvasGroup>();
    a->SetAlpha(0.5f);
    b->SetAlpha(0.5f);
    a->SetInteractable(false);
    const GameObject& go = *leaf->gameObject();
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(go), 0.25f);
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.2f) << "the graphic's own alpha times its groups'";
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(go));
    EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(go));

    // The inner group now ends the walk upwards, so the outer alpha and its interactable flag no
    // longer reach the leaf.
    b->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(go), 0.5f);
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(go));

    // Disabling the inner group also drops its ignore flag. The alpha is 0.5 as before, but it now
    // comes from the outer group, which the interactable check proves.
    b->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(go), 0.5f) << "a disabled group counts for nothing";
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(go));
}

}  // namespace
}  // namespace engine::testing
