/*
 * Checks how a JSON template is parsed, built into live objects and saved back to text. Parse must
 * reject a bad document with one error that names the exact path, and Instantiate must fill in
 * every field and reference before anything wakes. The test component binds fields of many kinds
 * and writes its wake, enable and start hooks to a shared journal, from which the tests read the
 * order of events. Saving is checked by round trips: the text saved from a rebuilt tree must equal
 * the text it was built from. The last tests push float range and nesting depth to their limits.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/events/InspectorEvent.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateReader.h"
#include "engine/scene/World.h"
#include "tests/support/WorldTest.h"

namespace engine::testing {
namespace {

// Shared by all probes. As a static inside the function it is created on first use, so it exists
// whenever a hook writes to it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A record with a reference among its numbers, so the tests cover references that sit one level
// below a component's fields.
struct Stats {
    int hp = 0;
    float speed = 0;
    Ref<GameObject> buddy;
    static void Bind(RecordBuilder<Stats>& b) {
        b.Field("hp", &Stats::hp).Field("speed", &Stats::speed).Field("buddy", &Stats::buddy);
    }
};

// Binds plain values, vectors, a colour, references to four types, a record, an array and an
// event, so one component can exercise each of these readers. Members left out of Bind are results
// and are not template fields.
class Probe : public Behaviour {
    ENGINE_OBJECT(Probe, Behaviour)
public:
    float delay = 0;
    int count = 0;
    bool flag = false;
    std::string label;
    Vector3 offset;
    Color tint;
    Ref<GameObject> other;
    Ref<Transform> pivot;
    Ref<Probe> peer;
    Ref<Object> asset;
    Stats stats;
    std::vector<int> numbers;
    InspectorEvent<> onDone;

    float peerDelayAtAwake = -1;  // what the wake hook saw of a later object's field
    int pings = 0;
    void Ping() { ++pings; }

    static void Bind(TypeBuilder<Probe>& b) {
        b.Field("delay", &Probe::delay)
            .Field("count", &Probe::count)
            .Field("flag", &Probe::flag)
            .Field("label", &Probe::label)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("other", &Probe::other)
            .Field("pivot", &Probe::pivot)
            .Field("peer", &Probe::peer)
            .Field("asset", &Probe::asset)
            .Field("stats", &Probe::stats)
            .Field("numbers", &Probe::numbers)
            .Field("onDone", &Probe::onDone);
        b.Method("Ping", &Probe::Ping);
    }

protected:
    void Awake() override {
        // Looks at another object's field during the wake. If objects woke one by one as they were
        // built, a peer further down the document would not have its value yet.
        peerDelayAtAwake = peer ? peer->delay : -1;
        Journal().push_back("Awake " + GetName());
    }
    void OnEnable() override { Journal().push_back("OnEnable " + GetName()); }
    void Start() override { Journal().push_back("Start " + GetName()); }
};
// The string is the name that "type" in the JSON must give and that error messages print; the
// class name plays no part.
ENGINE_REGISTER(Probe, "Test.TemplateProbe")

class Plain : public Component {
    ENGINE_OBJECT(Plain, Component)
public:
    int n = 0;
    static void Bind(TypeBuilder<Plain>& b) { b.Field("n", &Plain::n); }
};
ENGINE_REGISTER(Plain, "Test.TemplatePlain")

class FakeAsset : public Object {
    // Stands for something outside the scene tree, reached by a path through the asset locator.
    ENGINE_OBJECT(FakeAsset, Object)
};
ENGINE_REGISTER(FakeAsset, "Test.TemplateFakeAsset")

// Refs point forwards and backwards, into records and events; one child is inactive,
// one behaviour disabled.
constexpr const char* kLevel = R"({"root": {
  "id": 1, "name": "Level", "tag": "Respawn", "layer": 5,
  "transform": {"id": 2, "fields": {"localPosition": [10, 20, 0], "localScale": [2, 2, 1]}},
  "components": [
    {"id": 3, "type": "Test.TemplateProbe", "fields": {
      "delay": 0.25, "count": 7, "flag": true, "label": "root",
      "offset": [1, 2], "tint": [1, 0.5, 0],
      "other": {"ref": 10}, "pivot": {"ref": 11}, "peer": {"ref": 12},
      "stats": {"hp": 3, "speed": 1.5, "buddy": {"ref": 20}},
      "numbers": [4, 5, 6],
      "onDone": [{"target": {"ref": 12}, "method": "Ping", "mode": "none"}]}}
  ],
  "children": [
    {"id": 10, "name": "Door",
     "transform": {"id": 11, "fields": {"localPosition": [1, 0, 0]}},
     "components": [{"id": 12, "type": "Test.TemplateProbe", "fields": {"delay": 2, "label": "door"}},
                    {"id": 13, "type": "Test.TemplatePlain", "fields": {"n": 9}}]},
    {"id": 20, "name": "Hidden", "active": false,
     "components": [{"id": 21, "type": "Test.TemplateProbe", "fields": {"label": "hidden"}}]},
    {"id": 30, "name": "Off",
     "components": [{"id": 31, "type": "Test.TemplateProbe", "enabled": false}]}
  ]}})";

class TemplateTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Journal().clear();
    }
    // The locator is held by Template and not by the fixture, so it would stay set for later
    // tests. One test installs functions that refer to its local variables, which makes clearing
    // it here necessary.
    void TearDown() override {
        Template::SetAssetLocator({});
        WorldTest::TearDown();
    }
    // Accepts null and passes it on, so a failed build can be handed in directly.
    static Probe* ProbeOf(GameObject* go) { return go ? go->GetComponent<Probe>() : nullptr; }
    static GameObject* Child(GameObject* go, int i) { return go->transform()->GetChild(i)->gameObject(); }
};

TEST_F(TemplateTest, BuildsTheTreeWithEveryFieldAndReference) {
    const auto level = Template::Parse(kLevel, "Assets/level.prefab");
    ASSERT_TRUE(level);
    GameObject* root = level->Instantiate();
    ASSERT_NE(root, nullptr);
    // A well-formed template must load without any remark, so a field that was skipped with a
    // warning fails here first.
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0u);

    EXPECT_EQ(root->name(), "Level");
    EXPECT_EQ(root->tag, "Respawn");
    EXPECT_EQ(root->layer, 5);
    EXPECT_EQ(root->transform()->parent(), nullptr);
    ASSERT_EQ(root->transform()->childCount(), 3);
    GameObject* door = Child(root, 0);
    GameObject* hidden = Child(root, 1);
    GameObject* off = Child(root, 2);
    // The root's scale applies to the child's offset: 10 + 2 * 1 = 12 for x, while y stays at 20.
    EXPECT_EQ(door->transform()->position(), Vector3(12, 20, 0));
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(ProbeOf(off)->enabled());

    Probe* p = ProbeOf(root);
    EXPECT_FLOAT_EQ(p->delay, 0.25f);
    EXPECT_EQ(p->count, 7);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "root");
    // The JSON gives two numbers only, and the third component stays 0.
    EXPECT_EQ(p->offset, Vector3(1, 2, 0));
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(p->tint, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(p->other.Get(), door);
    EXPECT_EQ(p->pivot.Get(), door->transform());
    EXPECT_EQ(p->peer.Get(), ProbeOf(door));
    EXPECT_EQ(p->stats.hp, 3);
    EXPECT_FLOAT_EQ(p->stats.speed, 1.5f);
    // The record is read before Hidden appears in the document, so this reference leads forward,
    // and to an inactive object.
    EXPECT_EQ(p->stats.buddy.Get(), hidden);
    EXPECT_EQ(p->numbers, (std::vector<int>{4, 5, 6}));
    ASSERT_EQ(p->onDone.GetPersistentEventCount(), 1);
    EXPECT_EQ(p->onDone.GetPersistentTarget(0), ProbeOf(door));
    EXPECT_EQ(door->GetComponent<Plain>()->n, 9);

    // The root woke after the later door's fields were set; inactive and disabled wait.
    EXPECT_FLOAT_EQ(p->peerDelayAtAwake, 2.0f);
    // Each object gets Awake and OnEnable together before the next one wakes. Off is active but
    // its component is disabled, so it wakes without being enabled; Hidden is inactive and does
    // neither.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Awake Level", "OnEnable Level", "Awake Door", "OnEnable Door", "Awake Off"}));
    Frames(1);
    // Level starts before Door, and Off has no Start because it was never enabled, so Door's entry
    // is the last.
    EXPECT_EQ(Journal().back(), "Start Door");
    hidden->SetActive(true);
    // Activation runs Awake and then OnEnable inside the call, without waiting for a frame.
    EXPECT_EQ(Journal().back(), "OnEnable Hidden");
}

TEST_F(TemplateTest, UnderAnInactiveParentNothingWakesUntilItIsActivated) {
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    const auto level = Template::Parse(kLevel, "Assets/level.prefab");
    ASSERT_TRUE(level);
    GameObject* root = level->Instantiate(holder->transform());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform()->parent(), holder->transform());
    // The root's own flag is still on; it is the inactive parent alone that holds back the hooks.
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(Journal().empty());
    holder->SetActive(true);
    EXPECT_EQ(Journal().front(), "Awake Level");
    // The same five entries as when building without a parent: two each for Level and Door, and
    // the lone Awake of Off.
    EXPECT_EQ(Journal().size(), 5u);
}

TEST_F(TemplateTest, SavedTreeParsesBackIntoAnEqualTree) {
    const auto level = Template::Parse(kLevel, "Assets/level.prefab");
    ASSERT_TRUE(level);
    GameObject* first = level->Instantiate();
    const std::string text = Template::SaveText(*first);
    const auto again = Template::Parse(text, "saved");
    // On failure the saved text is printed, since the parse error alone would not show what was
    // written.
    ASSERT_TRUE(again) << text;
    GameObject* second = again->Instantiate();
    ASSERT_NE(second, nullptr);
    // Comparing the texts covers names, flags, fields and references at once. It relies on saving
    // being repeatable: equal trees must give the same ids and the same order.
    EXPECT_EQ(Template::SaveText(*second), text);
    // References of the second tree point into it, not into the first.
    Probe* p = ProbeOf(second);
    EXPECT_EQ(p->peer.Get(), ProbeOf(Child(second, 0)));
    EXPECT_EQ(p->stats.buddy.Get(), Child(second, 1));
    EXPECT_EQ(p->onDone.GetPersistentTarget(0), ProbeOf(Child(second, 0)));
    EXPECT_FALSE(ProbeOf(Child(second, 2))->enabled());
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0u);
}

TEST_F(TemplateTest, TreeMadeInCodeRoundTrips) {
    GameObject* root = GameObject::Create("Made");
    GameObject* child = GameObject::Create("Child", root->transform());
    // Inactive from here on, so the probe added to it below does not wake.
    child->SetActive(false);
    child->transform()->SetLocalEulerAngles({0, 0, 30});
    Probe* a = root->AddComponent<Probe>();
    Probe* b = child->AddComponent<Probe>();
    a->delay = 0.1f;
    a->peer = b;
    a->stats.buddy = child;
    b->SetEnabled(false);

    const Json saved = Template::Save(*root);
    const Json& fields = saved["root"]["components"][0]["fields"];
    // The shortest text that reads back as the same float is written. Widening 0.1f to double
    // first would give 0.10000000149011612.
    EXPECT_EQ(fields["delay"].dump(), "0.1");
    // The ids are assigned while saving, so the expected reference is taken from the saved
    // document instead of a fixed number.
    EXPECT_EQ(fields["peer"], Json::object({{"ref", saved["root"]["children"][0]["components"][0]["id"]}}));

    const auto copy = Template::Parse(saved.dump(), "made");
    ASSERT_TRUE(copy);
    GameObject* built = copy->Instantiate();
    // Saving the rebuilt tree must give the same document, including ids, the inactive child and
    // the disabled component.
    EXPECT_EQ(Template::Save(*built), saved);
    EXPECT_EQ(ProbeOf(built)->peer.Get(), ProbeOf(Child(built, 0)));
    EXPECT_EQ(Child(built, 0)->transform()->localEulerAngles(), Vector3(0, 0, 30));
}

TEST_F(TemplateTest, UnknownNamesWarnOnceEachAndAreIgnored) {
    const auto t = Template::Parse(R"({"root": {"name": "W", "colour": 1, "components": [
        {"type": "Test.TemplateProbe", "fields": {"delay": 1, "speeed": 2, "stats": {"hpp": 1, "hp": 4}}}]}})",
                                   "Assets/names.prefab");
    ASSERT_TRUE(t);
    // Each message gives the full path down to the key, also inside a record. The known neighbours
    // "delay" and "hp" are still read, as the values below show.
    EXPECT_EQ(log.Messages(LogType::Warning),
              (std::vector<std::string>{
                  "Template 'Assets/names.prefab': $.root.colour: unknown key 'colour', ignored",
                  "Template 'Assets/names.prefab': $.root.components[0].fields.speeed: unknown field 'speeed', ignored",
                  "Template 'Assets/names.prefab': $.root.components[0].fields.stats.hpp: unknown field 'hpp', "
                  "ignored"}));
    // All warnings come from Parse. Building afterwards must add none, or each instance would
    // repeat them.
    log.Clear();
    GameObject* w = t->Instantiate();
    EXPECT_EQ(ProbeOf(w)->stats.hp, 4);
    EXPECT_FLOAT_EQ(ProbeOf(w)->delay, 1.0f);
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
}

struct BadCase {
    const char* what;
    const char* json;
    const char* error;  // the one error entry, after "Template 'Assets/x.prefab': "
};

// Runs every case twice: once through Parse, and once straight through the reader, where a
// half-built tree has to be removed again. Both ways must give the same error, leave the object
// count as it was and wake nothing.
TEST_F(TemplateTest, MalformedTemplatesAreRefusedWithOneErrorAndNothingBuilt) {
    // Each document has one mistake, since exactly one error is expected. The path counts from
    // zero, so the second child is children[1]. In the first case the brace after the comma is
    // character 23, where the JSON parser stops. 3.5e38 is only just too large, as the largest
    // float is about 3.4028e38.
    const std::vector<BadCase> cases = {
        {"bad syntax", R"({"root": {"name": "x",}})", "$: bad JSON at line 1, column 23"},
        {"not an object", R"([1, 2])", R"($: expected an object with a "root" object)"},
        {"no root", R"({"rot": {}})", R"($: missing the "root" object)"},
        {"unknown type", R"({"root": {"components": [{"type": "Test.Nope"}]}})",
         "$.root.components[0].type: unknown component type 'Test.Nope'"},
        {"transform as component", R"({"root": {"components": [{"type": "engine.Transform"}]}})",
         "$.root.components[0].type: 'engine.Transform' is not a component type that can be added"},
        {"unknown transform", R"({"root": {"transform": {"type": "Test.TemplatePlain"}}})",
         "$.root.transform.type: 'Test.TemplatePlain' is not a transform type"},
        {"missing ref", R"({"root": {"children": [{}, {"components": [
             {"type": "Test.TemplateProbe", "fields": {"other": {"ref": 99}}}]}]}})",
         "$.root.children[1].components[0].fields.other: no object or component has id 99"},
        {"ref of the wrong type", R"({"root": {"id": 1, "components": [
             {"id": 2, "type": "Test.TemplateProbe", "fields": {"pivot": {"ref": 1}}}]}})",
         "$.root.components[0].fields.pivot: id 1 is of type engine.GameObject, not engine.Transform"},
        {"ref to a plain component", R"({"root": {"components": [{"id": 2, "type": "Test.TemplatePlain"},
             {"type": "Test.TemplateProbe", "fields": {"peer": {"ref": 2}}}]}})",
         "$.root.components[1].fields.peer: id 2 is of type Test.TemplatePlain, not Test.TemplateProbe"},
        {"bad ref form", R"({"root": {"components": [{"type": "Test.TemplateProbe", "fields": {"other": 3}}]}})",
         R"($.root.components[0].fields.other: expected a reference ({"ref": id}, {"asset": path} or null))"},
        {"wrong kind", R"({"root": {"children": [{}, {"components": [
             {"type": "Test.TemplateProbe", "fields": {"delay": "soon"}}]}]}})",
         "$.root.children[1].components[0].fields.delay: expected a number"},
        {"wrong kind in a record", R"({"root": {"components": [
             {"type": "Test.TemplateProbe", "fields": {"stats": {"hp": "lots"}}}]}})",
         "$.root.components[0].fields.stats.hp: expected an integer"},
        {"wrong kind in an array", R"({"root": {"components": [
             {"type": "Test.TemplateProbe", "fields": {"numbers": [1, true]}}]}})",
         "$.root.components[0].fields.numbers[1]: expected an integer"},
        {"name not a string", R"({"root": {"name": 5}})", "$.root.name: expected a string"},
        {"enabled not a bool", R"({"root": {"components": [{"type": "Test.TemplateProbe", "enabled": 1}]}})",
         "$.root.components[0].enabled: expected a bool"},
        {"duplicate id", R"({"root": {"id": 1, "children": [{"id": 1}]}})", "$.root.children[0].id: duplicate id 1"},
        {"duplicate component id", R"({"root": {"id": 1, "transform": {"id": 2},
             "components": [{"id": 2, "type": "Test.TemplatePlain"}]}})",
         "$.root.components[0].id: duplicate id 2"},
        {"children not an array", R"({"root": {"children": {}}})", "$.root.children: expected an array"},
        // Beyond the float range a number would read as infinity and save as null.
        {"float beyond the range",
         R"({"root": {"components": [{"type": "Test.TemplateProbe", "fields": {"delay": 1e39}}]}})",
         "$.root.components[0].fields.delay: expected a finite number within the float range"},
        {"negative float beyond the range", R"({"root": {"components": [
             {"type": "Test.TemplateProbe", "fields": {"offset": [0, -1e39, 0]}}]}})",
         "$.root.components[0].fields.offset: expected a finite number within the float range at index 1"},
        {"float beyond the range in a record", R"({"root": {"components": [
             {"type": "Test.TemplateProbe", "fields": {"stats": {"speed": 3.5e38}}}]}})",
         "$.root.components[0].fields.stats.speed: expected a finite number within the float range"},
        {"float beyond the range in a colour", R"({"root": {"components": [
             {"type": "Test.TemplateProbe", "fields": {"tint": [1, 1, -1e300]}}]}})",
         "$.root.components[0].fields.tint: expected a finite number within the float range at index 2"},
        // The parser itself refuses a number that would be infinite.
        {"infinity", R"({"root": {"components": [
             {"type": "Test.TemplateProbe", "fields": {"tint": [1, 1, -1e400]}}]}})",
         "$: bad JSON [json.exception.out_of_range.406] number overflow parsing '-1e400'"},
        {"transform field beyond the range", R"({"root": {"transform": {"fields": {"localScale": [1e39, 1, 1]}}}})",
         "$.root.transform.fields.localScale: expected a finite number within the float range at index 0"},
        {"event argument beyond the range", R"({"root": {"components": [{"id": 2, "type": "Test.TemplateProbe",
             "fields": {"onDone": [{"target": {"ref": 2}, "method": "Ping", "mode": "float", "arg": 1e39}]}}]}})",
         "$.root.components[0].fields.onDone[0].arg: expected a finite number within the float range"},
    };
    const std::string prefix = "Template 'Assets/x.prefab': ";
    for (const auto& c : cases) {
        // Adds the case's name to each failure message, as all cases share the same lines.
        SCOPED_TRACE(c.what);
        log.Clear();
        // Taken anew for every case, so an object left behind by one case is not charged to the
        // next.
        const size_t objects = World::ObjectCount();
        EXPECT_FALSE(Template::Parse(c.json, "Assets/x.prefab"));
        const auto errors = log.Messages(LogType::Error);
        // Must be fatal, because the next check reads errors[0].
        ASSERT_EQ(errors.size(), 1u);
        // Compares only as many characters as are expected, because a message about bad JSON can
        // go on with the parser's own details.
        EXPECT_EQ(errors[0].substr(0, prefix.size() + std::string(c.error).size()), prefix + c.error);
        EXPECT_EQ(World::ObjectCount(), objects);

        // Built without the check, the same document leaves nothing and wakes nothing.
        const Json doc = Json::parse(c.json, nullptr, false);
        // Text that is not valid JSON gives the reader nothing to work on, so those cases end
        // here.
        if (doc.is_discarded()) continue;
        log.Clear();
        Journal().clear();
        TemplateReader reader(doc, "Template 'Assets/x.prefab'");
        // A null parent asks for a root object, and null as the result means the build was
        // refused.
        EXPECT_EQ(reader.Build(nullptr), nullptr);
        // The whole message is compared this time; the cases with parser text have already been
        // left out.
        EXPECT_EQ(log.Messages(LogType::Error), (std::vector<std::string>{prefix + c.error}));
        EXPECT_EQ(World::ObjectCount(), objects);
        // An empty journal shows that no hook ran before the mistake was found, even where sound
        // objects come ahead of it in the document.
        EXPECT_TRUE(Journal().empty());
    }
}

TEST_F(TemplateTest, AssetReferencesGoThroughTheLocator) {
    constexpr const char* json =
        R"({"root": {"components": [{"type": "Test.TemplateProbe", "fields": {"asset": {"asset": "Assets/a.png"}}}]}})";
    const auto t = Template::Parse(json, "Assets/asset.prefab");
    ASSERT_TRUE(t);
    // Without a locator the template is still accepted: the reference is empty and a single
    // warning is logged for parsing and building together.
    EXPECT_EQ(ProbeOf(t->Instantiate())->asset.Get(), nullptr);
    EXPECT_EQ(log.Messages(LogType::Warning),
              (std::vector<std::string>{"Template 'Assets/asset.prefab': $.root.components[0].fields.asset: no asset "
                                        "locator is set; asset 'Assets/a.png' reads as none"}));

    // A local object that must stay alive while the locator can hand it out, since both functions
    // below hold it by reference.
    FakeAsset picture;
    // The first function turns a path into an object for loading, the second an object into a path
    // for saving. An unknown path gives null and an unknown object an empty string.
    Template::SetAssetLocator({
        [&](const std::string& path, const TypeInfo&) -> Object* {
            return path == "Assets/a.png" ? &picture : nullptr;
        },
        [&](const Object& o) { return &o == &picture ? std::string("Assets/a.png") : std::string(); },
    });
    // The template parsed before the locator was set now finds the asset, so paths are looked up
    // on building and not fixed during Parse.
    GameObject* go = t->Instantiate();
    EXPECT_EQ(ProbeOf(go)->asset.Get(), &picture);
    // Saving writes the path back through the second function, in the same form the template used.
    EXPECT_EQ(Template::Save(*go)["root"]["components"][0]["fields"]["asset"],
              Json::object({{"asset", "Assets/a.png"}}));

    log.Clear();
    const auto missing = Template::Parse(R"({"root": {"components": [{"type": "Test.TemplateProbe",
        "fields": {"asset": {"asset": "Assets/b.png"}}}]}})",
                                         "Assets/asset.prefab");
    ASSERT_TRUE(missing);
    EXPECT_EQ(ProbeOf(missing->Instantiate())->asset.Get(), nullptr);
    // A locator that returns null gives a warning of its own, and the object is built all the
    // same.
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("asset 'Assets/b.png' was not found"));
}

TEST_F(TemplateTest, SavingAReferenceThatLeavesTheTreeWritesNull) {
    GameObject* outsider = GameObject::Create("Outsider");
    GameObject* root = GameObject::Create("Root");
    // The target is a live object, but not below the root that is saved, so no id in the document
    // could stand for it.
    root->AddComponent<Probe>()->other = outsider;
    const Json saved = Template::Save(*root);
    // Writing null keeps the saved text loadable, because a reference to an id that the document
    // lacks is refused by Parse. The warning tells that something was dropped.
    EXPECT_TRUE(saved["root"]["components"][0]["fields"]["other"].is_null());
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

TEST_F(TemplateTest, LoadsAFile) {
    const std::filesystem::path dir = std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/templates";
    const auto door = Template::LoadFile(dir / "door.prefab");
    ASSERT_TRUE(door);
    GameObject* root = door->Instantiate();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform()->localPosition(), Vector3(3, 4, 0));
    // The value comes from the peer named in the file and was already there during Awake, just as
    // for templates parsed from a string.
    EXPECT_FLOAT_EQ(ProbeOf(root)->peerDelayAtAwake, 0.5f);
    EXPECT_EQ(Child(root, 0)->name(), "Handle");

    log.Clear();
    const auto path = dir / "missing.prefab";
    EXPECT_FALSE(Template::LoadFile(path));
    // The message has the form of the parse errors, with the path in generic notation, so
    // separators are forward slashes on every platform.
    EXPECT_EQ(log.Messages(LogType::Error),
              (std::vector<std::string>{"Template '" + path.generic_string() + "': the file cannot be read"}));
}

TEST_F(TemplateTest, TheLargestFloatLoadsAndSavesBack) {
    // The decimal lies just inside the range, and the nearest float is the lowest finite one.
    const auto t = Template::Parse(
        R"({"root": {"components": [{"type": "Test.TemplateProbe", "fields": {"delay": -3.4028234e38}}]}})", "x");
    ASSERT_TRUE(t);
    GameObject* root = t->Instantiate();
    EXPECT_EQ(ProbeOf(root)->delay, -std::numeric_limits<float>::max());
    // Saving must write enough digits, and must not round outward, or the range check would refuse
    // the text on the way back.
    const auto saved = Template::Parse(Template::SaveText(*root), "saved");
    ASSERT_TRUE(saved);
    EXPECT_EQ(ProbeOf(saved->Instantiate())->delay, -std::numeric_limits<float>::max());
}

// A chain of `depth` objects, the root counting as one.
std::string Nested(int depth) {
    std::string json = R"({"root": )";
    // Runs depth - 1 times, one opening for each object that has a child; the leaf is the last
    // level. A depth of 3 gives two openings and the leaf.
    for (int i = 1; i < depth; ++i) json += R"({"name": "n", "children": [)";
    json += R"({"name": "leaf"})";
    for (int i = 1; i < depth; ++i) json += "]}";
    return json + "}";
}

// The path of the object at the given level, counted like the nesting above: 1 gives "$.root" and
// 3 gives "$.root.children[0].children[0]".
std::string NestedPath(int depth) {
    std::string path = "$.root";
    for (int i = 1; i < depth; ++i) path += ".children[0]";
    return path;
}

TEST_F(TemplateTest, ObjectsNestedDeeperThanTheLimitAreRefused) {
    // Taken from the reader, so the first half of the test moves along when the limit changes.
    constexpr int limit = TemplateReader::MAX_DEPTH;
    const auto deepest = Template::Parse(Nested(limit), "Assets/deep.prefab");
    ASSERT_TRUE(deepest);
    GameObject* root = deepest->Instantiate();
    ASSERT_NE(root, nullptr);
    // Every walk over the deepest tree that loads: a copy and a save that loads again.
    ASSERT_NE(engine::Instantiate(root), nullptr);
    EXPECT_TRUE(Template::Parse(Template::SaveText(*root), "saved"));
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    // One level too many checks the exact border; 30000 checks that a very deep document is turned
    // away at the same place instead of being followed down.
    for (const int depth : {limit + 1, 30000}) {
        SCOPED_TRACE(depth);
        log.Clear();
        const size_t objects = World::ObjectCount();
        EXPECT_FALSE(Template::Parse(Nested(depth), "Assets/deep.prefab"));
        // The path ends at the first object beyond the limit for both depths, so reading stops
        // there. The message spells out 256, so a new limit needs a new text here.
        EXPECT_EQ(log.Messages(LogType::Error),
                  (std::vector<std::string>{"Template 'Assets/deep.prefab': " + NestedPath(limit + 1) +
                                            ": objects nested deeper than 256 levels"}));
        // Built without the check, nothing of it is left.
        const Json doc = Json::parse(Nested(depth));
        TemplateReader reader(doc, "Template 'Assets/deep.prefab'");
        // The levels within the limit come before the refused one, so whatever was made of them
        // must be gone again.
        EXPECT_EQ(reader.Build(nullptr), nullptr);
        EXPECT_EQ(World::ObjectCount(), objects);
    }
}

TEST_F(TemplateTest, DeeplyNestedValuesParseAndAreRefusedWithoutRecursion) {
    // Brackets in brackets, 30000 deep: a value that would exhaust the stack if each level cost a
    // function call.
    std::string arrays(30000, '[');
    arrays += std::string(30000, ']');
    std::string objects;
    // The same depth made of objects, with the number 1 in the innermost.
    for (int i = 0; i < 30000; ++i) objects += R"({"a": )";
    objects += "1" + std::string(30000, '}');
    for (const std::string* deep : {&arrays, &objects}) {
        log.Clear();
        // As a whole document neither has a root: one is an array, the other has "a" as its only
        // key at the top.
        EXPECT_FALSE(Template::Parse(*deep, "Assets/deep.prefab"));
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        log.Clear();
        EXPECT_FALSE(Template::Parse(
            R"({"root": {"components": [{"type": "Test.TemplateProbe", "fields": {"delay": )" + *deep + "}}]}}",
            "Assets/deep.prefab"));
        // The value is refused for its kind at the outermost level, so the error path ends at the
        // field and does not run into the nesting.
        EXPECT_EQ(log.Messages(LogType::Error),
                  (std::vector<std::string>{
                      "Template 'Assets/deep.prefab': $.root.components[0].fields.delay: expected a number"}));
        // Under an unknown key it is only warned about.
        log.Clear();
        // The root itself is sound, so the template is accepted; the unknown key costs one warning
        // however deep its value goes.
        EXPECT_TRUE(Template::Parse(R"({"root": {"extra": )" + *deep + "}}", "Assets/deep.prefab"));
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
    }
}

}  // namespace
}  // namespace engine::testing
