/*
 * Builds small object trees from JSON templates and checks how their events call listeners, both
 * those authored in the template and those added from code. Build parses and instantiates the
 * tree, Raiser holds the events, and Sink's operations are the usual targets, with effects that
 * show in the shared Calls list or in the world. Tests raise an event with Invoke, then compare
 * Calls, the captured log or the surviving objects. Authored listeners are found by operation name
 * and argument type, so the JSON and Sink::Bind must agree.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/events/InspectorEvent.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "tests/support/WorldTest.h"

namespace engine::testing {
namespace {

// Sinks and code listeners write to the same list, so their relative order can be checked. It
// lives from test to test, which is why SetUp empties it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Raiser : public Behaviour {
    ENGINE_OBJECT(Raiser, Behaviour)
public:
    InspectorEvent<> onFire;
    InspectorEvent<float> onValue;
    InspectorEvent<Transform*> onDrag;
    std::vector<InspectorEvent<>> events;
    static void Bind(TypeBuilder<Raiser>& b) {
        b.Field("onFire", &Raiser::onFire)
            .Field("onValue", &Raiser::onValue)
            .Field("onDrag", &Raiser::onDrag)
            .Field("events", &Raiser::events);
    }
};
ENGINE_REGISTER(Raiser, "Test.EventRaiser")

class Sink : public Behaviour {
    ENGINE_OBJECT(Sink, Behaviour)
public:
    Ref<GameObject> victim;
    // Entries start with the object's name, so two sinks of the same type stay distinguishable, as
    // in "S1.Ping" and "S2.Ping".
    void Finish(std::string name) { Calls().push_back(GetName() + ".Finish " + name); }
    void SetCount(int n) { Calls().push_back(GetName() + ".SetCount " + std::to_string(n)); }
    void SetProgress(float v) { Calls().push_back(GetName() + ".SetProgress " + std::to_string(v)); }
    void SetFlag(bool v) { Calls().push_back(GetName() + ".SetFlag " + (v ? "true" : "false")); }
    void Take(Transform* t) { Calls().push_back(GetName() + ".Take " + (t ? t->gameObject()->name() : "none")); }
    void Ping() { Calls().push_back(GetName() + ".Ping"); }
    void Boom() {
        // Recorded before the throw, so a test can tell an operation that ran and failed from one
        // that was skipped.
        Calls().push_back(GetName() + ".Boom");
        throw std::runtime_error("boom");
    }
    // Destroys at once instead of at the end of the frame, so later listeners in the same Invoke
    // already meet the dead object.
    void Kill() { World::DestroyImmediate(victim.Get()); }
    static void Bind(TypeBuilder<Sink>& b) {
        b.Field("victim", &Sink::victim);
        // These strings are what a listener's "method" is matched against, together with the
        // parameter type: Ping takes nothing, so asking for it with an int finds no operation.
        b.Method("Finish", &Sink::Finish)
            .Method("SetCount", &Sink::SetCount)
            .Method("SetProgress", &Sink::SetProgress)
            .Method("SetFlag", &Sink::SetFlag)
            .Method("Take", &Sink::Take)
            .Method("Ping", &Sink::Ping)
            .Method("Boom", &Sink::Boom)
            .Method("Kill", &Sink::Kill);
    }
};
ENGINE_REGISTER(Sink, "Test.EventSink")

class InspectorEventTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Calls().clear();
    }
    // A root "R" with the raiser (id 2) and its event fields, children "S1" (id 10, sink 11)
    // and "S2" (id 20, sink 21).
    Raiser* Build(const std::string& events, const std::string& s1Fields = "{}") {
        const std::string json = R"({"root": {"id": 1, "name": "R",
            "components": [{"id": 2, "type": "Test.EventRaiser", "fields": )" +
                                 events + R"(}],
            "children": [
              {"id": 10, "name": "S1", "transform": {"id": 12},
               "components": [{"id": 11, "type": "Test.EventSink", "fields": )" +
                                 s1Fields + R"(}]},
              {"id": 20, "name": "S2", "components": [{"id": 21, "type": "Test.EventSink"}]}]}})";
        const auto t = Template::Parse(json, "Assets/events.prefab");
        if (!t) return nullptr;
        root = t->Instantiate();
        return root->GetComponent<Raiser>();
    }
    // Index 0 is S1 and index 1 is S2 while both hang under root; detaching S1 would shift S2 to
    // 0.
    GameObject* Child(int i) const { return root->transform()->GetChild(i)->gameObject(); }

    GameObject* root = nullptr;
};

TEST_F(InspectorEventTest, AuthoredListenersRunInOrderWithTheirFixedArgumentsThenRunTimeOnes) {
    Raiser* r = Build(R"({"onFire": [
        {"target": {"ref": 11}, "method": "Finish", "mode": "string", "arg": "a"},
        {"target": {"ref": 21}, "method": "SetCount", "mode": "int", "arg": 3},
        {"target": {"ref": 11}, "method": "SetProgress", "mode": "float", "arg": 0.5},
        {"target": {"ref": 21}, "method": "SetFlag", "mode": "bool", "arg": true},
        {"target": {"ref": 11}, "method": "Take", "mode": "object", "arg": {"ref": 12}},
        {"target": {"ref": 21}, "method": "Ping", "mode": "none"},
        {"target": {"ref": 20}, "method": "SetActive", "mode": "bool", "arg": false}]})");
    ASSERT_NE(r, nullptr);
    r->onFire.AddListener([] { Calls().push_back("code 1"); });
    r->onFire.AddListener([] { Calls().push_back("code 2"); });
    // The two lambdas are not counted; the seven entries are the authored ones.
    ASSERT_EQ(r->onFire.GetPersistentEventCount(), 7);
    EXPECT_EQ(r->onFire.GetPersistentMethodName(1), "SetCount");
    // The last listener targets id 20, the object itself and not its sink. Valid indices run from
    // 0 to 6, so 7 and -1 below give an empty name and null.
    EXPECT_EQ(r->onFire.GetPersistentTarget(6), Child(1));
    EXPECT_EQ(r->onFire.GetPersistentMethodName(7), "");
    EXPECT_EQ(r->onFire.GetPersistentTarget(-1), nullptr);

    r->onFire.Invoke();
    // Nine listeners leave eight entries, because SetActive writes none and is checked through the
    // active flag instead. std::to_string prints six decimals, hence 0.500000.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"S1.Finish a", "S2.SetCount 3", "S1.SetProgress 0.500000",
                                                 "S2.SetFlag true", "S1.Take S1", "S2.Ping", "code 1", "code 2"}));
    EXPECT_FALSE(Child(1)->activeSelf());
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
}

TEST_F(InspectorEventTest, DynamicListenersTakeTheEventsArgument) {
    Raiser* r = Build(R"({
        "onValue": [{"target": {"ref": 11}, "method": "SetProgress", "mode": "dynamic"},
                    {"target": {"ref": 21}, "method": "Finish", "mode": "string", "arg": "fixed"}],
        "onDrag": [{"target": {"ref": 21}, "method": "Take", "mode": "dynamic"}],
        "onFire": [{"target": {"ref": 11}, "method": "Ping", "mode": "dynamic"}]})");
    ASSERT_NE(r, nullptr);
    float seen = 0;
    r->onValue.AddListener([&](float v) { seen = v; });
    // One Invoke reaches listeners of both kinds: the dynamic one receives 0.75, while the string
    // one ignores it and passes its stored "fixed".
    r->onValue.Invoke(0.75f);
    r->onDrag.Invoke(Child(0)->transform());
    r->onDrag.Invoke(nullptr);
    r->onFire.Invoke();
    EXPECT_FLOAT_EQ(seen, 0.75f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"S1.SetProgress 0.750000", "S2.Finish fixed", "S2.Take S1",
                                                 "S2.Take none", "S1.Ping"}));
}

TEST_F(InspectorEventTest, DeadTargetsAndMissingOperationsAreSkippedWithAWarning) {
    Raiser* r = Build(R"({"onFire": [
        {"target": {"ref": 11}, "method": "Kill"},
        {"target": {"ref": 21}, "method": "Ping"},
        {"target": {"ref": 11}, "method": "Ping"},
        {"target": {"ref": 11}, "method": "Vanish"},
        {"target": {"ref": 11}, "method": "Ping", "mode": "int", "arg": 1},
        {"target": null, "method": "Ping"},
        {"target": {"ref": 11}, "method": "Finish", "mode": "string", "arg": "last"}]})",
                      R"({"victim": {"ref": 20}})");
    ASSERT_NE(r, nullptr);
    // The seven listeners come out as Kill, two recorded calls and four warnings. A listener
    // without "mode" counts as none, which is why the Vanish warning says "taking none". A null
    // target and a destroyed one share the same message.
    r->onFire.Invoke();
    // S2 died inside the first listener; the next one finds it gone.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"S1.Ping", "S1.Finish last"}));
    EXPECT_EQ(
        log.Messages(LogType::Warning),
        (std::vector<std::string>{"InspectorEvent: the target of listener 'Ping' is none or destroyed; skipped",
                                  "InspectorEvent: Test.EventSink 'S1' has no operation 'Vanish' taking none; skipped",
                                  "InspectorEvent: Test.EventSink 'S1' has no operation 'Ping' taking int; skipped",
                                  "InspectorEvent: the target of listener 'Ping' is none or destroyed; skipped"}));
    // The entry of the destroyed sink keeps its place; if it were dropped, the S1 sink would now
    // sit at index 1.
    EXPECT_EQ(r->onFire.GetPersistentTarget(1), nullptr);
}

TEST_F(InspectorEventTest, AThrowingListenerIsLoggedAndTheRestStillRun) {
    Raiser* r = Build(R"({"onFire": [{"target": {"ref": 11}, "method": "Boom"},
                                     {"target": {"ref": 21}, "method": "Ping"}]})");
    ASSERT_NE(r, nullptr);
    r->onFire.AddListener([] { throw std::runtime_error("code failed"); });
    r->onFire.AddListener([] { Calls().push_back("code"); });
    r->onFire.Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"S1.Boom", "S2.Ping", "code"}));
    const auto entries = log.Entries();
    std::vector<std::string> exceptions;
    for (const auto& e : entries) {
        if (e.type == LogType::Exception) exceptions.push_back(e.message + " " + e.stackTrace);
    }
    // An authored listener is traced by registered type and operation name; a lambda has neither,
    // so it gets a general description.
    EXPECT_EQ(exceptions,
              (std::vector<std::string>{"boom at Test.EventSink.Boom", "code failed at InspectorEvent listener"}));
}

TEST_F(InspectorEventTest, ListenerThatDestroysTheEventsOwnerDoesNotStopTheOthers) {
    Raiser* r = Build(R"({"onFire": [{"target": {"ref": 11}, "method": "Kill"},
                                     {"target": {"ref": 11}, "method": "Ping"}]})");
    ASSERT_NE(r, nullptr);
    // S1 holds a handle to the raiser's object through its victim field.
    Child(0)->GetComponent<Sink>()->victim = root;
    // Takes S1 out of the raiser's tree, so that the target of both listeners does not depend on
    // the root that is destroyed. This comes last because Child(0) would no longer find S1.
    Child(0)->transform()->SetParent(nullptr);
    int calls = 0;
    r->onFire.AddListener([&] { ++calls; });
    // After Invoke, root and r point into a destroyed object and must not be used. The Ref can
    // still tell that its object is gone, and the other checks read data outside the tree.
    const Ref<GameObject> owner(root);
    r->onFire.Invoke();
    EXPECT_FALSE(owner);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"S1.Ping"}));
    EXPECT_EQ(calls, 1);
}

TEST_F(InspectorEventTest, RunTimeListenersCanBeRemoved) {
    Raiser* r = Build(R"({"onFire": [{"target": {"ref": 11}, "method": "Ping"}]})");
    ASSERT_NE(r, nullptr);
    const auto first = r->onFire.AddListener([] { Calls().push_back("first"); });
    r->onFire.AddListener([] { Calls().push_back("second"); });
    r->onFire.RemoveListener(first);
    r->onFire.RemoveListener(first + 100);  // unknown tokens do nothing
    r->onFire.Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"S1.Ping", "second"}));
    Calls().clear();
    // Takes out the remaining code listener; the authored Ping still runs and is still counted.
    r->onFire.RemoveAllListeners();
    r->onFire.Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"S1.Ping"}));
    EXPECT_EQ(r->onFire.GetPersistentEventCount(), 1);
}

TEST_F(InspectorEventTest, CopiesTakeOnlyTheAuthoredListeners) {
    Raiser* r = Build(R"({"onFire": [{"target": {"ref": 11}, "method": "Ping"}]})");
    ASSERT_NE(r, nullptr);
    r->onFire.AddListener([] { Calls().push_back("code"); });
    InspectorEvent<> copy = r->onFire;
    copy.Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"S1.Ping"}));
    InspectorEvent<> empty;
    empty.Invoke();
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(InspectorEventTest, BadListenersRefuseTheTemplate) {
    // In the first case a valid listener precedes the bad one: a single bad entry refuses the
    // whole template, and the path in the message gives its index, onFire[1].
    const struct {
        const char* what;
        const char* events;
        const char* error;
    } cases[] = {
        {"unknown mode", R"({"onFire": [{"target": {"ref": 11}, "method": "Ping"},
                                        {"target": {"ref": 11}, "method": "Ping", "mode": "sometimes"}]})",
         "$.root.components[0].fields.onFire[1].mode: unknown listener mode 'sometimes'"},
        {"argument of the wrong kind",
         R"({"onValue": [{"target": {"ref": 11}, "method": "SetCount", "mode": "int", "arg": "x"}]})",
         "$.root.components[0].fields.onValue[0].arg: expected an integer"},
        {"no method", R"({"onFire": [{"target": {"ref": 11}}]})",
         "$.root.components[0].fields.onFire[0].method: expected an operation name"},
        {"missing target", R"({"onFire": [{"target": {"ref": 77}, "method": "Ping"}]})",
         "$.root.components[0].fields.onFire[0].target: no object or component has id 77"},
        {"not a list", R"({"onFire": {"target": {"ref": 11}}})",
         "$.root.components[0].fields.onFire: expected an array of listeners"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        // Counted anew for each case because the loop does not reset the world. An unchanged total
        // shows that a refused template leaves no half-built objects behind.
        const size_t objects = World::ObjectCount();
        EXPECT_EQ(Build(c.events), nullptr);
        EXPECT_EQ(log.Messages(LogType::Error),
                  (std::vector<std::string>{std::string("Template 'Assets/events.prefab': ") + c.error}));
        EXPECT_EQ(World::ObjectCount(), objects);
    }
}

TEST_F(InspectorEventTest, ListenersRoundTripThroughSave) {
    Raiser* r = Build(R"({"onFire": [{"target": {"ref": 11}, "method": "Finish", "mode": "string", "arg": "a"},
                                     {"target": {"ref": 1}, "method": "SetActive", "mode": "bool", "arg": true},
                                     {"target": {"ref": 11}, "method": "Take", "mode": "object", "arg": {"ref": 12}}],
                          "onValue": [{"target": {"ref": 21}, "method": "SetProgress", "mode": "dynamic"},
                                      {"target": {"ref": 21}, "method": "SetProgress", "mode": "float", "arg": 0.1}],
                          "events": [[], [{"target": {"ref": 21}, "method": "Ping"}]]})");
    ASSERT_NE(r, nullptr);
    const Json saved = Template::Save(*root);
    const Json& fire = saved["root"]["components"][0]["fields"]["onFire"];
    // The expected ref is read from the saved tree, so the test does not assume that saving keeps
    // id 11. Comparing dumped text also pins the order of the keys.
    EXPECT_EQ(fire[0].dump(), R"({"target":{"ref":)" + saved["root"]["children"][0]["components"][0]["id"].dump() +
                                  R"(},"method":"Finish","mode":"string","arg":"a"})");
    // Widened to double, the float 0.1 would print as 0.10000000149011612; saving has to produce
    // the short form.
    EXPECT_EQ(saved["root"]["components"][0]["fields"]["onValue"][1]["arg"].dump(), "0.1");
    const auto again = Template::Parse(saved.dump(), "saved");
    ASSERT_TRUE(again);
    GameObject* copy = again->Instantiate();
    // The comparison includes ids, so saving the copy must number its objects exactly as the first
    // save did.
    EXPECT_EQ(Template::Save(*copy), saved);
    Raiser* cr = copy->GetComponent<Raiser>();
    // Both trees contain an S1 and an S2, so Calls cannot tell them apart. This pointer check
    // shows that a ref to the root leads to the new tree and not back to the old one.
    EXPECT_EQ(cr->onFire.GetPersistentTarget(1), copy);
    cr->onFire.Invoke();
    ASSERT_EQ(cr->events.size(), 2u);
    cr->events[0].Invoke();
    cr->events[1].Invoke();
    // The three onFire listeners give two entries, as SetActive records nothing. The empty
    // events[0] adds none, and events[1] adds the Ping.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"S1.Finish a", "S1.Take S1", "S2.Ping"}));
}

}  // namespace
}  // namespace engine::testing
