/*
 * Checks that a level logic component reports the product of its parents' x scales and leaves out
 * its own. The test builds a canvas, a panel and an item, reads the scale, doubles the panel's and
 * reads again without a frame between, so a stored value would fail.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"
#include "tests/support/WorldTest.h"

namespace levellogic_test {
namespace {

using engine::GameObject;
using Tallmoor::LevelLogicBase;

class LevelLogicBaseTest : public testing_support::WorldTest {};

TEST_F(LevelLogicBaseTest, ScaleIsTheParentsAccumulatedXScaleWhateverTheOwnScale) {
    struct Case {
        float canvas, panel, own;
        float scale;
    };
    // The expected value is canvas times panel, as in 2 x 1.5 = 3. The row with an own scale of 0
    // still wants 2, which rules out dividing a total by the own scale.
    const Case cases[] = {
        {2, 1, 1, 2},    {2, 1, 0.5f, 2},  // the own scale does not count
        {2, 1.5f, 1, 3},                   // every parent does
        {2, 1, 0, 2},                      // still defined when the own scale is nothing
        {1, 1, 3, 1},
    };
    for (const auto& c : cases) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->transform()->SetLocalScale({c.canvas, c.canvas * 4, 1});  // only x is read
        GameObject* panel = GameObject::Create("Panel", canvas->transform());
        panel->transform()->SetLocalScale({c.panel, 1, 1});
        GameObject* item = GameObject::Create("Item", panel->transform());
        item->transform()->SetLocalScale({c.own, 1, 1});
        auto* logic = item->AddComponent<LevelLogicBase>();
        EXPECT_FLOAT_EQ(logic->Scale(), c.scale) << c.canvas << " " << c.panel << " " << c.own;

        panel->transform()->SetLocalScale({c.panel * 2, 1, 1});
        EXPECT_FLOAT_EQ(logic->Scale(), c.scale * 2) << "read afresh";
        engine::DestroyImmediate(canvas);
    }
    GameObject* root = GameObject::Create("Root");
    // The root's own scale of 5 must not show: the product of no parents is 1.
    root->transform()->SetLocalScale({5, 5, 5});
    EXPECT_FLOAT_EQ(root->AddComponent<LevelLogicBase>()->Scale(), 1.0f) << "a root has no parents";
}

}  // namespace
}  // namespace levellogic_test
