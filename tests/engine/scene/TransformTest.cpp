/*
 * Checks how a tree of transforms turns local values into world values and back, and how
 * reparenting affects position, sibling order and the active state. The tests build small named
 * trees with GameObject::Create, change some nodes and read the results from them or their
 * relatives. Values are read straight after the change with no frame run in between, so a setter
 * has to leave the tree up to date when it returns.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::Vector3;
using testing_support::WorldTest;

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

class TransformTest : public WorldTest {};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    auto* p = engine::GameObject::Create("P")->transform();
    p->SetLocalPosition({100, 50, 0});
    p->SetLocalEulerAngles({0, 0, 90});
    p->SetLocalScale({2, 2, 1});
    auto* c = engine::GameObject::Create("C", p)->transform();
    c->SetLocalPosition({10, 0, 0});
    // The offset 10 is doubled by the parent's scale to 20, turned by 90 degrees from x onto y,
    // then added to (100, 50), which gives (100, 70).
    ExpectNear(c->position(), {100, 70, 0}, "rotated and scaled offset");
    ExpectNear(c->lossyScale(), {2, 2, 1}, "lossy scale");
    ExpectNear(c->eulerAngles(), {0, 0, 90}, "world rotation");
    ExpectNear(p->InverseTransformPoint(c->position()), {10, 0, 0}, "inverse point");
    // A world position has to go back through the parent's offset, rotation and scale before it is
    // stored as a local one; here the local value becomes (-25, 50, 0).
    c->SetPosition({0, 0, 0});
    ExpectNear(c->position(), {0, 0, 0}, "set world position");
}

TEST_F(TransformTest, SetParentKeepsWorldValuesUnlessAsked) {
    auto* p = engine::GameObject::Create("P")->transform();
    p->SetLocalPosition({100, 0, 0});
    p->SetLocalScale({2, 2, 2});
    auto* c = engine::GameObject::Create("C")->transform();
    c->SetLocalPosition({150, 10, 0});
    c->SetParent(p);
    ExpectNear(c->position(), {150, 10, 0}, "world position kept");
    // The local value is solved from the kept world value: (150 - 100) / 2 = 25 and 10 / 2 = 5.
    ExpectNear(c->localPosition(), {25, 5, 0}, "local recomputed");
    ExpectNear(c->lossyScale(), {1, 1, 1}, "world scale kept");
    auto* d = engine::GameObject::Create("D")->transform();
    d->SetLocalPosition({1, 2, 0});
    // With false the local numbers stay and the world position moves instead, here to (102, 4, 0).
    d->SetParent(p, false);
    ExpectNear(d->localPosition(), {1, 2, 0}, "local kept");
    c->SetParent(nullptr);
    ExpectNear(c->position(), {150, 10, 0}, "back to a root");
    EXPECT_EQ(c->parent(), nullptr);
}

TEST_F(TransformTest, StoredEulerAnglesReadBackAsGiven) {
    auto* t = engine::GameObject::Create("T")->transform();
    t->SetLocalEulerAngles({0, 0, -30});
    // Exact equality, because the given angles must come back as they were set. Angles rebuilt
    // from a rotation could read 330 instead of -30.
    EXPECT_EQ(t->localEulerAngles(), (Vector3{0, 0, -30}));
    ExpectNear(t->eulerAngles(), {0, 0, 330}, "world angles are normalised");
}

TEST_F(TransformTest, SiblingOrderAndCycles) {
    auto* p = engine::GameObject::Create("P")->transform();
    auto* a = engine::GameObject::Create("A", p)->transform();
    auto* b = engine::GameObject::Create("B", p)->transform();
    auto* c = engine::GameObject::Create("C", p)->transform();
    // The order is now C, A, B; moving A last then makes it C, B, A, so B ends at index 1.
    c->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    // A is a child of P, so this would close a loop. The call is refused with a log message and P
    // stays a root.
    p->SetParent(a);
    EXPECT_EQ(p->parent(), nullptr) << "an object cannot become its own descendant's child";
    EXPECT_TRUE(log.Contains("descendant"));
}

TEST_F(TransformTest, ReparentingUnderInactiveObjectDisables) {
    auto* hidden = engine::GameObject::Create("H");
    hidden->SetActive(false);
    auto* go = engine::GameObject::Create("G");
    go->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_TRUE(go->activeSelf());
}

// activeInHierarchy is kept on each object: every change above it must reach it.
TEST_F(TransformTest, ActiveInHierarchyFollowsEveryChangeAboveIt) {
    auto* root = engine::GameObject::Create("R");
    auto* mid = engine::GameObject::Create("M", root->transform());
    auto* leaf = engine::GameObject::Create("L", mid->transform());
    auto* other = engine::GameObject::Create("O");
    auto state = [&] {
        std::string s;
        for (auto* go : {root, mid, leaf, other}) s += go->activeInHierarchy() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(state(), "1111");
    root->SetActive(false);
    EXPECT_EQ(state(), "0001") << "a root switched off takes its grandchildren";
    // The leaf is already off through the root, so this changes just its own flag, which must
    // still count once the root is on again.
    leaf->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(state(), "1101") << "a child switched off itself stays off";
    leaf->SetActive(true);
    other->SetActive(false);
    mid->transform()->SetParent(other->transform());
    EXPECT_EQ(state(), "1000") << "a subtree moved under an inactive object";
    other->SetActive(true);
    EXPECT_EQ(state(), "1111");
    other->SetActive(false);
    // The old parent is still off here, so mid and leaf can come back on only by leaving it.
    mid->transform()->SetParent(nullptr);
    EXPECT_EQ(state(), "1110") << "a subtree moved out to the root";
    auto* born = engine::GameObject::Create("B", other->transform());
    EXPECT_FALSE(born->activeInHierarchy()) << "made under an inactive object";
    EXPECT_TRUE(born->activeSelf());
}

}  // namespace
