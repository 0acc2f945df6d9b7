/*
 * Runs a collision watcher in a live physics world and checks which group events it raises, in
 * what order and when. Most tests build the watcher and some plain boxes, list colliders in the
 * groups, then advance the world in frames of one fixed step. Listeners on the groups append what
 * they hear, with its game time, to one shared list, which the tests read and empty between
 * phases. The last test goes another way and reads the component back from a parsed template.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicCollision2DCheck.h"
#include "tests/support/WorldTest.h"

namespace levellogic_test {
namespace {

using engine::BoxCollider2D;
using engine::GameObject;
using engine::Time;
using engine::Vector2;
using Tallmoor::LevelLogicCollision2DCheck;

struct Heard {
    std::string what;  // "enter 0", "stay 1", "exit 0"
    float at;          // game time
};

class LevelLogicCollision2DCheckTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Without gravity the falling box in the solid-contact test keeps to the speed it is
        // given, so its time of arrival can be worked out.
        engine::Physics2D::SetGravity({0, 0});
    }
    // A kinematic trigger box of 100 pixels at the origin with the watcher on it.
    LevelLogicCollision2DCheck* Watcher(float interval, int groups, bool trigger = true) {
        GameObject* go = Box("Watch", {0, 0}, trigger);
        go->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
        auto* check = go->AddComponent<LevelLogicCollision2DCheck>();
        check->intervalTime = interval;
        check->nodes.resize(static_cast<size_t>(groups));
        for (int g = 0; g < groups; ++g) {
            const std::string n = std::to_string(g);
            auto& node = check->nodes[static_cast<size_t>(g)];
            // The index string is local to the loop, so it is captured by copy; the time is read
            // when the event fires, not here.
            node.onEnter.AddListener([this, n] { heard.push_back({"enter " + n, Time::time()}); });
            node.onStay.AddListener([this, n] { heard.push_back({"stay " + n, Time::time()}); });
            node.onExit.AddListener([this, n] { heard.push_back({"exit " + n, Time::time()}); });
        }
        return check;
    }
    static GameObject* Box(const std::string& name, Vector2 at, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = {100, 100};
        box->isTrigger = trigger;
        return go;
    }
    // The group must be below the count given to Watcher, as it indexes the nodes directly.
    static void Watch(LevelLogicCollision2DCheck* check, int group, GameObject* other) {
        check->nodes[static_cast<size_t>(group)].colliders.emplace_back(other->GetComponent<BoxCollider2D>());
    }
    // One fixed step per frame.
    void Steps(int n) { Frames(n, Time::fixedDeltaTime()); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.what);
        return out;
    }
    std::vector<Heard> Take() { return std::exchange(heard, {}); }

    std::vector<Heard> heard;
};

TEST_F(LevelLogicCollision2DCheckTest, AColliderRestingInsideStaysOncePerIntervalAfterItsEnter) {
    auto* check = Watcher(0.5f, 1);
    // Boxes are 100 wide, so two of them overlap when their centres are less than 100 apart: 500
    // is clear of the watcher, 20 is well inside.
    GameObject* a = Box("A", {500, 0});
    Watch(check, 0, a);
    Steps(5);
    a->transform()->SetPosition({20, 0});
    Steps(100);  // two seconds inside
    a->transform()->SetPosition({500, 0});
    Steps(5);

    const std::vector<Heard> got = Take();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got.front().what, "enter 0");
    EXPECT_EQ(got.back().what, "exit 0");
    const float entered = got.front().at;
    // Three stays fall due at about 0.5, 1.0 and 1.5 s after the enter; a fourth would be due
    // about when the box leaves. The tolerance grows with i to let small overruns add up, to 0.09
    // s at the third.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(got[static_cast<size_t>(i)].what, "stay 0");
        EXPECT_NEAR(got[static_cast<size_t>(i)].at - entered, 0.5f * static_cast<float>(i),
                    0.03f * static_cast<float>(i))
            << "stay " << i << " comes only after an interval";
    }
}

TEST_F(LevelLogicCollision2DCheckTest, NoIntervalStaysEveryStepAndAPauseStaysNever) {
    auto* check = Watcher(0, 1);
    GameObject* a = Box("A", {20, 0});
    Watch(check, 0, a);
    Steps(10);
    // Ten steps give the enter on the first and a stay on each of the other nine.
    EXPECT_EQ(Names(), (std::vector<std::string>{"enter 0", "stay 0", "stay 0", "stay 0", "stay 0", "stay 0", "stay 0",
                                                 "stay 0", "stay 0", "stay 0"}));
    Take();
    Time::SetTimeScale(0);
    Steps(50);
    EXPECT_TRUE(heard.empty()) << "no stay while game time stands still";
    Time::SetTimeScale(1);
}

TEST_F(LevelLogicCollision2DCheckTest, ASolidContactIsHeardAsAnOverlapIs) {
    auto* check = Watcher(0, 1, false);
    // The facing sides start 100 apart (150 against 50), so at 400 a second they meet after 0.25
    // s, about 13 of the 30 steps, which leaves time for stays.
    GameObject* a = Box("A", {0, 200});
    auto* body = a->AddComponent<engine::Rigidbody2D>();
    body->SetVelocity({0, -400});
    Watch(check, 0, a);
    Steps(30);
    const std::vector<std::string> names = Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "enter 0");
    EXPECT_NE(std::find(names.begin(), names.end(), "stay 0"), names.end());
}

TEST_F(LevelLogicCollision2DCheckTest, GroupsShareOneRhythmAndAGroupWithNoEnterSeenStaysAtOnce) {
    auto* check = Watcher(0.1f, 3);
    GameObject* a = Box("A", {20, 0});
    GameObject* b = Box("B", {-20, 0});
    Box("Stranger", {0, 20});
    Watch(check, 0, a);
    Watch(check, 1, a);
    Watch(check, 1, b);
    Steps(1);
    // Enters do not follow the rhythm: group 1 lists A and B and hears one for each.
    EXPECT_EQ(Names(), (std::vector<std::string>{"enter 0", "enter 1", "enter 1"})) << "the stranger raises nothing";
    Take();
    Steps(6);  // 0.12 s: group 1 has two colliders but one rhythm
    std::vector<std::string> names = Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "stay 0"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "stay 1"), 1);

    // Group 2 watches A from now on, after its enter went by.
    Take();
    Watch(check, 2, a);
    // Groups 0 and 1 are silent here because this step comes well under 0.1 s after their last
    // stay.
    Steps(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"stay 2"}));
}

TEST_F(LevelLogicCollision2DCheckTest, TemplatesAuthorTheGroups) {
    // The ref 21 points at a collider declared later in the text, under another object, so
    // references have to be resolved beyond the component being read.
    const auto t = engine::Template::Parse(R"({"root": {"id": 1, "name": "Level", "children": [
        {"id": 10, "name": "Watch", "components": [
          {"id": 11, "type": "engine.BoxCollider2D", "fields": {"isTrigger": true, "size": [100, 100]}},
          {"id": 12, "type": "Tallmoor.LevelLogicCollision2DCheck",
           "fields": {"intervalTime": 0.25, "nodes": [{"colliders": [{"ref": 21}], "onEnter": [], "onStay": [],
                                                       "onExit": []}]}}]},
        {"id": 20, "name": "A", "components": [{"id": 21, "type": "engine.BoxCollider2D"}]}]}})",
                                           "Assets/collision.prefab");
    ASSERT_TRUE(t.has_value());
    GameObject* level = t->Instantiate();
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
    auto* check = level->transform()->Find("Watch")->gameObject()->GetComponent<LevelLogicCollision2DCheck>();
    ASSERT_EQ(check->nodes.size(), 1u);
    EXPECT_EQ(check->intervalTime, 0.25f);
    // Comparing addresses shows that the reference leads to the collider of this very instance.
    EXPECT_EQ(check->nodes[0].colliders[0].Get(),
              level->transform()->Find("A")->gameObject()->GetComponent<BoxCollider2D>());
}

}  // namespace
}  // namespace levellogic_test
