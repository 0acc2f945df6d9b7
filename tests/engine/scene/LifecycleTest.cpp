/*
 * Pins down when and in what order the engine calls a component's hooks, from adding it to
 * destroying it, and covers lookups, scene changes and messages. A recording component appends its
 * label and the hook's name to one shared list, which tests compare with an exact sequence. The
 * list is emptied before each test, and again within a test where earlier entries would blur the
 * step being checked. Frame length matters: at 0.02 seconds the expected sequences hold a
 * FixedUpdate, at 0.001 they hold none.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"
#include "tests/support/WorldTest.h"

namespace lifecycle_test {

// One list for all recorders, so the order of hooks across different objects can be compared as
// well.
std::vector<std::string> calls;

// The label is "r" until a test changes it. On an active object AddComponent runs Awake and
// OnEnable before it returns, so a label assigned afterwards shows only in later hooks; on an
// inactive object it is set in time for all of them.
class Recorder : public engine::MonoBehaviour {
    ENGINE_OBJECT(Recorder, engine::MonoBehaviour)
public:
    std::string label = "r";
    bool throwInUpdate = false;

protected:
    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
    void Update() override {
        // Recorded before the throw, so a failing update still appears in the list.
        calls.push_back(label + ".Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
    void OnApplicationQuit() override { calls.push_back(label + ".OnApplicationQuit"); }
    void OnApplicationPause(bool p) override { calls.push_back(label + (p ? ".Pause" : ".Resume")); }
};
ENGINE_REGISTER(Recorder, "Test.Recorder")

using testing_support::WorldTest;
using V = std::vector<std::string>;

class LifecycleTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        calls.clear();
    }
};

TEST_F(LifecycleTest, AddComponentWakesAndEnablesInsideTheCallThenStartsBeforeFirstUpdate) {
    auto* go = engine::GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(calls, (V{"r.Awake", "r.OnEnable"})) << "wake and enable happen inside AddComponent";
    calls.clear();
    // Start is owed from the moment of enabling and is paid at the beginning of this frame, ahead
    // of even FixedUpdate.
    Frames(1, 0.02f);
    EXPECT_EQ(calls, (V{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    calls.clear();
    Frames(1, 0.02f);
    EXPECT_EQ(calls, (V{"r.FixedUpdate", "r.Update", "r.LateUpdate"})) << "start runs once";
    r->SetEnabled(false);
    // SetEnabled(false) records OnDisable at once; clearing after it leaves only what the frame
    // itself adds.
    calls.clear();
    Frames(1, 0.02f);
    EXPECT_TRUE(calls.empty()) << "a disabled component gets no updates";
}

TEST_F(LifecycleTest, InactiveObjectDefersWakeUntilFirstActivation) {
    auto* go = engine::GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    EXPECT_EQ(calls, (V{"r.Awake", "r.OnEnable"}));
    // Switching off and on again repeats the enable hooks but not Awake.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(calls, (V{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"})) << "wake happens once";
}

TEST_F(LifecycleTest, StartWaitsForFirstEnableAndIsSkippedWhenDestroyedFirst) {
    auto* go = engine::GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    // Disabled before any frame has run, the component has been enabled once but not started.
    // Start stays owed until it is enabled again and a frame comes.
    r->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(calls, (V{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    calls.clear();
    r->SetEnabled(true);
    EXPECT_EQ(calls, (V{"r.OnEnable"}));
    Frames(1, 0.001f);
    EXPECT_EQ(calls, (V{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));

    auto* other = engine::GameObject::Create("B")->AddComponent<Recorder>();
    other->label = "b";
    // Drops the Awake and OnEnable of the second component, which were recorded under "r" before
    // its label was set.
    calls.clear();
    engine::DestroyImmediate(other->gameObject());
    Frames(1, 0.001f);
    EXPECT_EQ(calls, (V{"b.OnDisable", "b.OnDestroy", "r.Update", "r.LateUpdate"}))
        << "no start for a component destroyed before its first frame";
}

// Destroys its victims in Start: one already started in this pass, one still waiting.
class Killer : public Recorder {
    ENGINE_OBJECT(Killer, Recorder)
public:
    std::vector<engine::GameObject*> victims;

protected:
    void Start() override {
        // Goes first, so "k.Start" stands ahead of the hooks its victims run while being
        // destroyed.
        Recorder::Start();
        // Destroys at once, while the engine is still working through the components waiting to
        // start.
        for (auto* v : victims) engine::DestroyImmediate(v);
    }
};
ENGINE_REGISTER(Killer, "Test.Killer")

TEST_F(LifecycleTest, AStartThatDestroysOthersInTheSamePass) {
    auto* first = engine::GameObject::Create("A")->AddComponent<Recorder>();
    first->label = "a";
    auto* killer = engine::GameObject::Create("K")->AddComponent<Killer>();
    killer->label = "k";
    // Creation order decides start order: "a" has started when the killer runs, "b" has not.
    auto* last = engine::GameObject::Create("B")->AddComponent<Recorder>();
    last->label = "b";
    auto* waiting = engine::GameObject::Create("W");
    // Deactivated before the component is added, so this one never wakes and leaves no entry when
    // destroyed.
    waiting->SetActive(false);
    waiting->AddComponent<Recorder>()->label = "w";
    killer->victims = {first->gameObject(), last->gameObject(), waiting};
    calls.clear();
    Frames(1, 0.001f);
    // Both "a" and "b" get OnDisable and OnDestroy because both had woken; having started makes no
    // difference. The victims get no Update in the same frame either.
    EXPECT_EQ(calls, (V{"a.Start", "k.Start", "a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy", "k.Update",
                        "k.LateUpdate"}))
        << "a destroyed behaviour that never woke gets no destroy hook, one not started gets no start";
    calls.clear();
    Frames(1, 0.001f);
    EXPECT_EQ(calls, (V{"k.Update", "k.LateUpdate"}));
}

TEST_F(LifecycleTest, DeferredDestroyKeepsObjectAliveUntilEndOfFrame) {
    auto* go = engine::GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    // Handles can be tested after the object is gone, which the plain pointers cannot.
    engine::Ref<engine::GameObject> goRef(go);
    engine::Ref<Recorder> rRef(r);
    engine::Destroy(go);
    EXPECT_TRUE(goRef) << "still alive until the end of the frame";
    EXPECT_TRUE(engine::World::IsPendingDestroy(go));
    Frames(1);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(rRef) << "component handles go empty with their object";
    EXPECT_EQ(engine::World::ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyOverTheWholeTree) {
    auto* parent = engine::GameObject::Create("P");
    parent->AddComponent<Recorder>()->label = "p";
    auto* child = engine::GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>()->label = "c";
    auto* hidden = engine::GameObject::Create("H", parent->transform());
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>()->label = "h";
    calls.clear();
    engine::DestroyImmediate(parent);
    // Destruction takes two rounds over the tree, parent before child in each, so every OnDisable
    // has run before the first OnDestroy.
    EXPECT_EQ(calls, (V{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}))
        << "a never-woken component gets no destroy hook";
    EXPECT_EQ(engine::World::ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ExceptionInHookIsLoggedAndFrameGoesOn) {
    auto* a = engine::GameObject::Create("A")->AddComponent<Recorder>();
    a->label = "a";
    a->throwInUpdate = true;
    engine::GameObject::Create("B")->AddComponent<Recorder>()->label = "b";
    calls.clear();
    Frames(1, 0.001f);
    // "b.Update" shows that other objects still run after the throw, and "a.LateUpdate" that the
    // thrower keeps its later hooks.
    EXPECT_EQ(calls, (V{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    ASSERT_EQ(log.Count(engine::LogType::Exception), 1u);
    const auto entry = log.Entries().back();
    EXPECT_EQ(entry.message, "boom");
    // The trace names the registered type, "Test.Recorder", followed by the hook.
    EXPECT_EQ(entry.stackTrace, "at Test.Recorder.Update");
}

TEST_F(LifecycleTest, ApplicationNoticesReachAwokenBehaviours) {
    engine::GameObject::Create("A")->AddComponent<Recorder>();
    calls.clear();
    engine::Application::SendPause(true);
    engine::Application::SendPause(false);
    // The notice is delivered inside the call; no frame runs in this test.
    engine::Application::Quit();
    EXPECT_EQ(calls, (V{"r.Pause", "r.Resume", "r.OnApplicationQuit"}));
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(LifecycleTest, ComponentQueriesAndSceneSearch) {
    auto* root = engine::GameObject::Create("Root");
    auto* a = engine::GameObject::Create("A", root->transform());
    auto* b = engine::GameObject::Create("B", a->transform());
    auto* c = engine::GameObject::Create("C", root->transform());
    auto* rb = b->AddComponent<Recorder>();
    auto* rc = c->AddComponent<Recorder>();
    // B lies one level deeper than C but is found first, because A's branch is walked to its end
    // before C is visited.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rb) << "depth-first";
    EXPECT_EQ(rb->GetComponentInParent<Recorder>(), rb);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{rb, rc}));
    // Hides B through its parent. B's own flag is not touched, yet searches that skip inactive
    // objects now pass over it.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rc);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rb) << "include inactive";
    EXPECT_EQ(engine::FindObjectOfType<Recorder>(), rc);
    EXPECT_EQ(engine::GameObject::Find("C"), c);
    EXPECT_EQ(engine::GameObject::Find("B"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(engine::GameObject::Find("Root/C"), c);
    EXPECT_EQ(root->transform()->Find("A/B"), b->transform()) << "transform find sees inactive children";
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneLoad) {
    auto* keep = engine::GameObject::Create("Keep");
    auto* child = engine::GameObject::Create("Child", keep->transform());
    engine::DontDestroyOnLoad(child);
    engine::GameObject::Create("Drop");
    engine::Ref<engine::GameObject> keepRef(keep);
    engine::World::LoadEmptyScene("Next");
    EXPECT_TRUE(keepRef) << "marking a child keeps its whole root";
    EXPECT_TRUE(engine::World::IsPersistent(keep));
    // Keep and Child remain; Drop went with the old scene.
    EXPECT_EQ(engine::World::ObjectCount(), 2u);
    EXPECT_EQ(engine::GameObject::Find("Drop"), nullptr);
}

TEST_F(LifecycleTest, SendMessageCallsRegisteredOperations) {
    auto* go = engine::GameObject::Create("A");
    go->AddComponent<Recorder>();
    // The call finds no receiver for SetActive, so it returns false, logs that and leaves the
    // component enabled. The name "set_enabled" does find one.
    EXPECT_TRUE(go->SendMessage("SetActive", engine::Argument::Bool(false)) == false);
    EXPECT_TRUE(log.Contains("has no receiver"));
    EXPECT_TRUE(go->GetComponent<Recorder>()->enabled());
    EXPECT_TRUE(go->SendMessage("set_enabled", engine::Argument::Bool(false)));
    EXPECT_FALSE(go->GetComponent<Recorder>()->enabled());
}

}  // namespace lifecycle_test
