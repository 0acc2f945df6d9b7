/*
 * Checks how Instantiate copies a live object tree: references, flags, placement, waking, events
 * and refusal. Each test starts from a scene that the fixture parses from JSON and builds, with a
 * tree to copy beside an object that stays outside it. References within the copied tree must be
 * remapped to the copy's own objects, while those leading out keep their target. The test
 * component counts its wakes and calls and notes what it saw of its peer on waking, so the order
 * of filling fields and waking can be read afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/events/InspectorEvent.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "tests/support/WorldTest.h"

namespace engine::testing {
namespace {

class Holder;

// A record kept in a list, so the tests can see that remapping reaches references nested in array
// elements and not just direct fields.
struct Link {
    Ref<Holder> who;
    int n = 0;
    static void Bind(RecordBuilder<Link>& b) { b.Field("who", &Link::who).Field("n", &Link::n); }
};

class Holder : public Behaviour {
    ENGINE_OBJECT(Holder, Behaviour)
public:
    float value = 0;
    Ref<Holder> peer;
    Ref<GameObject> target;
    Ref<Transform> spot;
    Ref<GameObject> outside;
    std::vector<Link> links;
    InspectorEvent<> onFire;

    // These members are left out of Bind, so they are not template fields; they hold what the
    // hooks and event calls did.
    int bumps = 0;
    int awakes = 0;
    float peerValueAtAwake = -1;
    Holder* peerAtAwake = nullptr;
    void Bump() { ++bumps; }

    static void Bind(TypeBuilder<Holder>& b) {
        b.Field("value", &Holder::value)
            .Field("peer", &Holder::peer)
            .Field("target", &Holder::target)
            .Field("spot", &Holder::spot)
            .Field("outside", &Holder::outside)
            .Field("links", &Holder::links)
            .Field("onFire", &Holder::onFire);
        b.Method("Bump", &Holder::Bump);
    }

protected:
    // Reads through the reference while waking. -1 means no peer was resolved; otherwise it is the
    // peer's field at that moment, so a root woken before its child's fields were filled in would
    // record 0 instead of 2.5.
    void Awake() override {
        ++awakes;
        peerAtAwake = peer.Get();
        peerValueAtAwake = peer ? peer->value : -1;
    }
};
ENGINE_REGISTER(Holder, "Test.InstantiateHolder")

// "Original" is copied; "Outsider" stays outside the copied tree.
constexpr const char* kScene = R"({"root": {"id": 1, "name": "World",
  "transform": {"fields": {"localPosition": [100, 0, 0]}},
  "children": [
    {"id": 10, "name": "Original", "tag": "Player", "layer": 3,
     "components": [{"id": 11, "type": "Test.InstantiateHolder", "fields": {
       "peer": {"ref": 21}, "target": {"ref": 30}, "spot": {"ref": 22}, "outside": {"ref": 40},
       "links": [{"who": {"ref": 21}, "n": 1}, {"who": {"ref": 41}, "n": 2}],
       "onFire": [{"target": {"ref": 21}, "method": "Bump"},
                  {"target": {"ref": 41}, "method": "Bump"},
                  {"target": {"ref": 30}, "method": "SetActive", "mode": "bool", "arg": true}]}}],
     "children": [
       {"id": 20, "name": "A", "transform": {"id": 22, "fields": {"localPosition": [5, 0, 0]}},
        "components": [{"id": 21, "type": "Test.InstantiateHolder", "fields": {"value": 2.5}}]},
       {"id": 30, "name": "B", "active": false,
        "components": [{"id": 31, "type": "Test.InstantiateHolder", "enabled": false}]}]},
    {"id": 40, "name": "Outsider", "components": [{"id": 41, "type": "Test.InstantiateHolder"}]}
  ]}})";

class InstantiateTest : public testing_support::WorldTest {
protected:
    // A failed ASSERT in here makes googletest skip the test body, so tests use the three pointers
    // without checking them again.
    void SetUp() override {
        WorldTest::SetUp();
        const auto scene = Template::Parse(kScene, "scene");
        ASSERT_TRUE(scene);
        world = scene->Instantiate();
        ASSERT_NE(world, nullptr);
        original = Child(world, 0);
        outsider = Child(world, 1);
    }
    // Indexes follow the order of "children" in the JSON: under the original, 0 is A and 1 is B.
    // Pass only an index that exists.
    static GameObject* Child(GameObject* go, int i) { return go->transform()->GetChild(i)->gameObject(); }
    static Holder* H(GameObject* go) { return go->GetComponent<Holder>(); }

    GameObject* world = nullptr;
    GameObject* original = nullptr;
    GameObject* outsider = nullptr;
};

TEST_F(InstantiateTest, InsideReferencesPointIntoTheCopyAndOutsideOnesKeepTheirTarget) {
    GameObject* copy = Instantiate(original, world->transform());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->name(), "Original(Clone)");
    EXPECT_EQ(copy->tag, "Player");
    EXPECT_EQ(copy->layer, 3);
    ASSERT_EQ(copy->transform()->childCount(), 2);
    GameObject* a = Child(copy, 0);
    GameObject* b = Child(copy, 1);
    EXPECT_EQ(a->name(), "A");
    EXPECT_EQ(b->name(), "B");

    Holder* h = H(copy);
    EXPECT_EQ(h->peer.Get(), H(a));
    EXPECT_EQ(h->target.Get(), b);
    EXPECT_EQ(h->spot.Get(), a->transform());
    EXPECT_EQ(h->outside.Get(), outsider);
    ASSERT_EQ(h->links.size(), 2u);
    EXPECT_EQ(h->links[0].who.Get(), H(a));
    EXPECT_EQ(h->links[0].n, 1);
    EXPECT_EQ(h->links[1].who.Get(), H(outsider));
    // Length and order are kept. Entry 0 leads inside and is remapped, entry 1 leads outside and
    // is kept, and entry 2 is remapped too although it targets a GameObject rather than a
    // component.
    ASSERT_EQ(h->onFire.GetPersistentEventCount(), 3);
    EXPECT_EQ(h->onFire.GetPersistentTarget(0), H(a));
    EXPECT_EQ(h->onFire.GetPersistentTarget(1), H(outsider));
    EXPECT_EQ(h->onFire.GetPersistentTarget(2), b);

    // The original is untouched, and its own references still point at itself.
    EXPECT_EQ(original->name(), "Original");
    EXPECT_EQ(H(original)->peer.Get(), H(Child(original, 0)));

    // One call runs all three entries: A's copy and the outsider get a bump each, and B's copy is
    // activated. The original A staying at 0 and the original B staying inactive show that no
    // entry still reaches the source tree.
    h->onFire.Invoke();
    EXPECT_EQ(H(a)->bumps, 1);
    EXPECT_EQ(H(outsider)->bumps, 1);
    EXPECT_EQ(H(Child(original, 0))->bumps, 0);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(Child(original, 1)->activeSelf());
}

TEST_F(InstantiateTest, CopyKeepsFlagsAndWakesLikeANewObject) {
    GameObject* copy = Instantiate(original, world->transform());
    GameObject* a = Child(copy, 0);
    GameObject* b = Child(copy, 1);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(H(b)->enabled());
    // Awake of the root saw the later child's field set, on the copy.
    EXPECT_EQ(H(copy)->awakes, 1);
    EXPECT_EQ(H(copy)->peerAtAwake, H(a));
    EXPECT_FLOAT_EQ(H(copy)->peerValueAtAwake, 2.5f);
    EXPECT_EQ(H(b)->awakes, 0);
    EXPECT_TRUE(H(copy)->isActiveAndEnabled());

    // The root's own inactive flag is copied as well, so the wake of this copy waits for
    // SetActive(true), which runs it inside the call.
    original->SetActive(false);
    GameObject* sleeping = Instantiate(original, world->transform());
    EXPECT_FALSE(sleeping->activeSelf());
    EXPECT_EQ(H(sleeping)->awakes, 0);
    sleeping->SetActive(true);
    EXPECT_EQ(H(sleeping)->awakes, 1);
}

TEST_F(InstantiateTest, PlacementFollowsTheParent) {
    GameObject* a = Child(original, 0);
    GameObject* under = Instantiate(a, outsider->transform());
    EXPECT_EQ(under->name(), "A(Clone)");
    EXPECT_EQ(under->transform()->parent(), outsider->transform());
    // The local position is carried over unchanged and now counts from the outsider.
    EXPECT_EQ(under->transform()->localPosition(), Vector3(5, 0, 0));
    // Without a parent the copy is a root where the original stands.
    GameObject* loose = Instantiate(a);
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    // World at 100, Original at 0 and A at 5 add up to 105, which becomes the position of the
    // parentless copy.
    EXPECT_EQ(loose->transform()->position(), Vector3(105, 0, 0));
    EXPECT_EQ(loose->scene(), &World::ActiveScene());
}

TEST_F(InstantiateTest, RunTimeListenersStayWithTheOriginal) {
    int calls = 0;
    // Unlike the entries bound by target and method name, a listener added in code is not copied.
    H(original)->onFire.AddListener([&] { ++calls; });
    GameObject* copy = Instantiate(original, world->transform());
    H(copy)->onFire.Invoke();
    EXPECT_EQ(calls, 0);
    H(original)->onFire.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST_F(InstantiateTest, ComponentOverloadReturnsTheMatchingComponentOfTheCopy) {
    Holder* source = H(Child(original, 0));
    Holder* copied = Instantiate(source, world->transform());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, source);
    EXPECT_EQ(copied->gameObject()->name(), "A(Clone)");
    EXPECT_FLOAT_EQ(copied->value, 2.5f);
    // Passing a Transform copies its whole object and returns the transform of the copy.
    Transform* t = Instantiate(original->transform(), world->transform());
    EXPECT_EQ(t->gameObject()->name(), "Original(Clone)");
}

TEST_F(InstantiateTest, CopyOfACopyRemapsAgain) {
    GameObject* first = Instantiate(original, world->transform());
    GameObject* second = Instantiate(first, world->transform());
    EXPECT_EQ(second->name(), "Original(Clone)(Clone)");
    // The source is itself a copy, so the reference must now lead into the second tree, not into
    // the first or the original.
    EXPECT_EQ(H(second)->peer.Get(), H(Child(second, 0)));
    EXPECT_EQ(H(second)->outside.Get(), outsider);
}

TEST_F(InstantiateTest, DeadOrMissingOriginalGivesNoCopy) {
    // Counted after the fixture has built its scene, so the last check compares with that scene
    // and not with zero.
    const size_t objects = World::ObjectCount();
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(Instantiate(static_cast<Holder*>(nullptr)), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_EQ(World::ObjectCount(), objects);
}

TEST_F(InstantiateTest, ReferenceToADestroyedObjectCopiesAsNone) {
    // This takes the outsider's component along, so object and component references to it are both
    // empty before the copy is made.
    World::DestroyImmediate(outsider);
    GameObject* copy = Instantiate(original, world->transform());
    EXPECT_EQ(H(copy)->outside.Get(), nullptr);
    EXPECT_EQ(H(copy)->links[1].who.Get(), nullptr);
    // The entry whose target died stays in the list without a target, so the entry after it keeps
    // its index.
    EXPECT_EQ(H(copy)->onFire.GetPersistentEventCount(), 3);
    EXPECT_EQ(H(copy)->onFire.GetPersistentTarget(1), nullptr);
}

}  // namespace
}  // namespace engine::testing
