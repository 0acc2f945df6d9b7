/*
 * Runs the asset database against real files: fixtures in the source tree and files that a test
 * writes into its own data folder. Asset paths are looked up under one or more roots, turned into
 * objects by built-in or registered loaders, and kept until they are unloaded or the world is
 * reset. Async requests are answered on later frames, so those tests record each callback as an
 * Answer and afterwards compare labels, frame numbers and statuses. Roots and loaders are set
 * through static calls, so the fixture sets the root before each test and removes its loaders
 * after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "tests/support/WorldTest.h"

namespace engine::testing {
namespace {

const std::string kBox = "Assets/ResourcesBundle/Prefabs/Box.prefab";
// This file exists but does not parse as JSON, while kMissing names no file at all; the two must
// fail with different statuses.
const std::string kBroken = "Assets/ResourcesBundle/Prefabs/Broken.prefab";
const std::string kLevels = "Assets/ResourcesBundle/Data/Levels.json";
const std::string kMissing = "Assets/ResourcesBundle/Prefabs/Nowhere.prefab";

class AssetHolder : public Behaviour {
    ENGINE_OBJECT(AssetHolder, Behaviour)
public:
    // This handle takes only text assets, while the one below takes any object. The Box prefab
    // therefore resolves in the second field and is refused in the first.
    Ref<TextAsset> list;
    Ref<Object> any;
    std::string nameAtAwake;
    // Keeps the name as it was during Awake, which shows whether a clone is renamed before or
    // after its hooks run.
    void Awake() override { nameAtAwake = gameObject()->name(); }
    // These are the names under which template JSON refers to the two handles, both when it is
    // read and when it is saved.
    static void Bind(TypeBuilder<AssetHolder>& b) {
        b.Field("list", &AssetHolder::list).Field("any", &AssetHolder::any);
    }
};
ENGINE_REGISTER(AssetHolder, "Test.AssetHolder")

// A kind of asset that only a registered loader makes.
class Note : public Asset {
    ENGINE_OBJECT(Note, Asset)
public:
    std::string words;
};
ENGINE_REGISTER(Note, "Test.Note")

class AssetDatabaseTest : public testing_support::WorldTest {
protected:
    // The root is set after the base class has set up its world, because a world reset puts the
    // roots back to the application's data path.
    void SetUp() override {
        WorldTest::SetUp();
        AssetDatabase::SetRoot(std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/assets");
    }
    void TearDown() override {
        // A null loader removes the registration. This also clears the one a test makes as "NOTE",
        // since the leading dot and the letter case do not matter.
        AssetDatabase::RegisterLoader(".note", nullptr);
        AssetDatabase::RegisterLoader(TypeOf<Note>(), nullptr);
        WorldTest::TearDown();
    }
    // Switches to a folder of the test's own with one file in it.
    void UseOwnRoot(const std::string& path, const std::string& content) {
        // This replaces the fixture root, so the fixture paths are out of reach until the roots
        // are set again. The file is written in binary mode so that its bytes arrive without
        // newline translation.
        AssetDatabase::SetRoot(DataDir());
        const auto file = DataDir() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    // One callback as it arrived. A success carries the asset and keeps the default status; a
    // failure carries a null asset with its status and message.
    struct Answer {
        std::string label;
        int frame = 0;
        Asset* asset = nullptr;
        AssetStatus status = AssetStatus::Success;
        std::string message;
    };
    std::vector<Answer> answers;
    // Reads the frame counter at the moment of the callback, which is how the tests tell on which
    // frame an answer came.
    void Heard(std::string label, Asset* asset, AssetStatus status = AssetStatus::Success, std::string message = {}) {
        answers.push_back({std::move(label), Time::frameCount(), asset, status, std::move(message)});
    }

    // Queues a load whose success and failure callbacks both report under the same label. The
    // label is captured by value because the answer comes frames later, when the caller's string
    // may be gone.
    void Request(const std::string& label, const std::string& path, int priority,
                 const TypeInfo& type = TypeOf<Asset>()) {
        AssetDatabase::LoadAssetAsync(
            path, type, priority,
            {[this, label](Asset* a, float) { Heard(label, a); },
             [this, label](AssetStatus s, const std::string& m) { Heard(label, nullptr, s, m); }});
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const auto& a : answers) out.push_back(a.label);
        return out;
    }
};

TEST_F(AssetDatabaseTest, LoadsTemplatesAndTextByPath) {
    EXPECT_TRUE(AssetDatabase::HasAsset(kBox));
    EXPECT_FALSE(AssetDatabase::HasAsset(kMissing));

    auto* box = AssetDatabase::Load<PrefabAsset>(kBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->path(), kBox);
    EXPECT_EQ(box->GetName(), "Box");
    GameObject* clone = Instantiate(box);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Box(Clone)");
    EXPECT_EQ(clone->transform()->localPosition(), Vector3(10, 20, 0));
    ASSERT_EQ(clone->transform()->childCount(), 1);
    EXPECT_EQ(clone->transform()->GetChild(0)->gameObject()->name(), "Lid");
    EXPECT_EQ(AssetDatabase::Load<PrefabAsset>(kBox)->GetTemplate()->Document()["root"]["name"], "Box")
        << "the template keeps its own name";

    auto* levels = AssetDatabase::Load<TextAsset>(kLevels);
    ASSERT_NE(levels, nullptr);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // "begins with this text".
    EXPECT_EQ(levels->text().rfind("{\"value\": [", 0), 0u);

    // Any other extension is text as well; the file's bytes stay as they are.
    UseOwnRoot("Assets/a.yaml", "key: value\n\x01\x02");
    auto* yaml = AssetDatabase::Load<TextAsset>("Assets/a.yaml");
    ASSERT_NE(yaml, nullptr);
    EXPECT_EQ(yaml->bytes(), "key: value\n\x01\x02");

    UseOwnRoot("Assets/h.prefab", R"({"root": {"name": "H", "components": [{"type": "Test.AssetHolder"}]}})");
    GameObject* h = Instantiate(AssetDatabase::Load<PrefabAsset>("Assets/h.prefab"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetComponent<AssetHolder>()->nameAtAwake, "H(Clone)") << "named before the first hook";
}

TEST_F(AssetDatabaseTest, KeepsOneObjectPerPathUntilUnloaded) {
    // Held through a Ref, so that the unload below can be seen as an empty handle; a plain pointer
    // would be left dangling.
    Ref<PrefabAsset> first = AssetDatabase::Load<PrefabAsset>(kBox);
    ASSERT_TRUE(first);
    EXPECT_EQ(AssetDatabase::Load<PrefabAsset>(kBox), first.Get());
    // The "./" step is normalised away, so both spellings share one cached object.
    EXPECT_EQ(AssetDatabase::Load<PrefabAsset>("Assets/ResourcesBundle/./Prefabs/Box.prefab"), first.Get());
    EXPECT_EQ(AssetDatabase::FindLoaded(kBox), first.Get());

    EXPECT_TRUE(AssetDatabase::UnloadAsset(kBox));
    EXPECT_FALSE(first) << "a handle to an unloaded asset reads empty";
    EXPECT_EQ(AssetDatabase::FindLoaded(kBox), nullptr);
    // Nothing is loaded under this path any more, so a second unload reports false.
    EXPECT_FALSE(AssetDatabase::UnloadAsset(kBox));
    first = AssetDatabase::Load<PrefabAsset>(kBox);
    EXPECT_TRUE(first) << "loads again after an unload";

    // Unused: no handle holds it.
    AssetDatabase::Load<TextAsset>(kLevels);
    EXPECT_EQ(AssetDatabase::LoadedCount(), 2u);
    // Two assets are loaded: the box, held by first, and the levels, whose result was dropped.
    // Just the levels go.
    EXPECT_EQ(AssetDatabase::UnloadUnused(), 1u);
    EXPECT_EQ(AssetDatabase::FindLoaded(kLevels), nullptr);
    EXPECT_TRUE(first);

    // A fresh world forgets every asset.
    Engine::ResetWorld();
    EXPECT_FALSE(first);
    EXPECT_EQ(AssetDatabase::LoadedCount(), 0u);
}

TEST_F(AssetDatabaseTest, AnOverlayRootAddsFilesUnderTheSameAssetPaths) {
    const auto authored = std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/assets";
    const auto overlay = DataDir() / "overlay";
    const std::string copy = "Assets/ResourcesBundle/Data/Copied.txt";
    // One path exists only in the overlay, the other in both roots, so the first tests the
    // fallback and the second the search order.
    for (const auto& [path, content] :
         std::vector<std::pair<std::string, std::string>>{{copy, "copied"}, {kLevels, "shadowed"}}) {
        std::filesystem::create_directories((overlay / path).parent_path());
        std::ofstream(overlay / path, std::ios::binary) << content;
    }
    AssetDatabase::SetRoots({authored, overlay});
    EXPECT_EQ(AssetDatabase::Root(), authored);
    EXPECT_EQ(AssetDatabase::Roots(), (std::vector<std::filesystem::path>{authored, overlay}));

    ASSERT_TRUE(AssetDatabase::HasAsset(copy));
    auto* copied = AssetDatabase::Load<TextAsset>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), "copied");
    EXPECT_EQ(copied->path(), copy);
    // FullPath answers with the root that really holds the file, and AssetPathOf turns such a full
    // path back into the asset path.
    EXPECT_EQ(AssetDatabase::FullPath(copy), (overlay / copy).generic_string());
    EXPECT_EQ(AssetDatabase::AssetPathOf((overlay / copy).string()), copy);
    EXPECT_EQ(AssetDatabase::AssetPathOf((authored / kBox).string()), kBox);
    // The overlay is a subfolder of DataDir(), so a file directly below DataDir() belongs to
    // neither root.
    EXPECT_EQ(AssetDatabase::AssetPathOf((DataDir() / kBox).string()), "") << "a file under no root";

    EXPECT_EQ(AssetDatabase::Load<TextAsset>(kLevels)->text().rfind("{\"value\": [", 0), 0u)
        << "the authored file comes first";
    EXPECT_EQ(AssetDatabase::FullPath(kMissing), (authored / kMissing).generic_string())
        << "a file that is nowhere is named under the authored root";

    // One root again: the overlay is gone, and a fresh world forgets the roots.
    AssetDatabase::UnloadAsset(copy);
    AssetDatabase::SetRoot(authored);
    EXPECT_FALSE(AssetDatabase::HasAsset(copy));
    AssetDatabase::SetRoots({authored, overlay});
    Engine::ResetWorld();
    EXPECT_EQ(AssetDatabase::Roots(), (std::vector<std::filesystem::path>{Application::dataPath()}));
    EXPECT_FALSE(AssetDatabase::HasAsset(copy));
}

TEST_F(AssetDatabaseTest, RefusesWhatCannotBeLoadedWithStatusAndMessage) {
    struct Case {
        std::string path;
        const TypeInfo* type;
        AssetStatus status;
        std::vector<std::string> inMessage;
    };
    // The levels file loads well enough, but as text, so asking for a prefab is a type error and
    // not a missing file. In the path with two "..", the first leads back to the root and the
    // second leaves it. An absolute path needs refusing by itself, since joining one to a root
    // with std::filesystem would drop the root.
    const std::vector<Case> cases = {
        {kMissing, &TypeOf<Asset>(), AssetStatus::NotExist, {"Asset '" + kMissing + "' does not exist"}},
        {kBroken,
         &TypeOf<Asset>(),
         AssetStatus::AssetError,
         {"Asset '" + kBroken + "' could not be loaded", "Template '" + kBroken + "'", "bad JSON at line"}},
        {kLevels, &TypeOf<PrefabAsset>(), AssetStatus::TypeError, {"engine.TextAsset", "not a engine.PrefabAsset"}},
        {"Assets/../../CMakeLists.txt",
         &TypeOf<Asset>(),
         AssetStatus::NotExist,
         {"not a path inside the asset folder"}},
        {"/etc/hostname", &TypeOf<Asset>(), AssetStatus::NotExist, {"not a path inside the asset folder"}},
        {"", &TypeOf<Asset>(), AssetStatus::NotExist, {"empty"}},
    };
    for (const auto& c : cases) {
        const AssetResult r = AssetDatabase::LoadAsset(c.path, *c.type);
        EXPECT_EQ(r.asset, nullptr) << c.path;
        EXPECT_EQ(r.status, c.status) << c.path;
        // Each part has to occur somewhere in the message. For the broken prefab they show that
        // the database's own text and the template parser's reason are both passed on.
        for (const auto& part : c.inMessage) EXPECT_NE(r.message.find(part), std::string::npos) << r.message;
    }
    EXPECT_FALSE(AssetDatabase::HasAsset("Assets/../../CMakeLists.txt"));
}

TEST_F(AssetDatabaseTest, AnswersOnALaterFrameByPriorityThenRequestOrder) {
    Request("low-1", kBox, 0);
    Request("high-1", kLevels, 233);
    Request("low-2", kLevels, 0);
    Request("high-2", kBox, 233);
    Request("missing", kMissing, 100);
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    EXPECT_EQ(AssetDatabase::PendingCount(), 5u);

    Frames(1);
    // Larger numbers go first and equal ones keep the order of the calls, so the five calls are
    // answered as 2nd, 4th, 5th, 1st, 3rd. A failing request waits its turn like the others, and
    // all five are answered in the same frame.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"high-1", "high-2", "missing", "low-1", "low-2"}));
    for (const auto& a : answers) EXPECT_EQ(a.frame, 1) << a.label;
    // Answers 0 and 4 are high-1 and low-2, both for the levels; answers 1 and 3 are high-2 and
    // low-1, both for the box.
    EXPECT_EQ(answers[0].asset, answers[4].asset) << "the same path gives the same object";
    EXPECT_EQ(answers[1].asset, answers[3].asset);
    EXPECT_EQ(answers[2].status, AssetStatus::NotExist);
    EXPECT_NE(answers[2].message.find(kMissing), std::string::npos);
}

TEST_F(AssetDatabaseTest, ARequestMadeInsideAnAnswerWaitsForTheNextFrame) {
    Frames(1);
    AssetDatabase::LoadAssetAsync(kBox, TypeOf<PrefabAsset>(), 0,
                                  {[this](Asset*, float duration) {
                                       Heard("outer", nullptr);
                                       // The callback receives the time its request waited, here
                                       // the single frame of 0.5 s.
                                       EXPECT_FLOAT_EQ(duration, 0.5f);
                                       // Even a priority above the outer request's does not bring
                                       // this answer into the running frame: outer is heard on
                                       // frame 2 and inner on frame 3.
                                       Request("inner", kLevels, 1000);
                                   },
                                   {}});
    Frames(1, 0.5f);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"outer"}));
    Frames(1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].frame, 3);

    // From another thread the request joins the main thread first.
    answers.clear();
    // Joining at once means the call has returned before the check below. The request is then
    // still on its way to the main thread and not yet pending: frame 4 takes it over and frame 5
    // answers it.
    std::thread([this] { Request("elsewhere", kBox, 0); }).join();
    EXPECT_EQ(AssetDatabase::PendingCount(), 0u);
    Frames(2);
    ASSERT_EQ(Labels(), (std::vector<std::string>{"elsewhere"}));
    EXPECT_EQ(answers[0].frame, 5);

    // Without a failure callback the reason is a warning.
    log.Clear();
    AssetDatabase::LoadAssetAsync(kBroken, TypeOf<Asset>(), 0, {});
    Frames(1);
    EXPECT_TRUE(log.Contains("Asset '" + kBroken + "' could not be loaded"));
}

TEST_F(AssetDatabaseTest, TemplateAssetFieldsResolveThroughTheDatabaseAndSaveBack) {
    const auto holder = Template::Parse(R"({"root": {"name": "Holder", "components": [{"type": "Test.AssetHolder",
        "fields": {"list": {"asset": "Assets/ResourcesBundle/Data/Levels.json"},
                   "any": {"asset": "Assets/ResourcesBundle/Prefabs/Box.prefab"}}}]}})",
                                        "Assets/holder.prefab");
    ASSERT_TRUE(holder);
    GameObject* go = holder->Instantiate();
    auto* h = go->GetComponent<AssetHolder>();
    // FindLoaded does not load anything itself, so a match shows that instantiating the template
    // put the asset into the database. Two nulls would match as well, which is why the handle is
    // also asserted to be filled.
    EXPECT_EQ(h->list.Get(), AssetDatabase::FindLoaded(kLevels));
    ASSERT_TRUE(h->list);
    EXPECT_EQ(h->any.Get(), AssetDatabase::FindLoaded(kBox));
    // Saving writes the handles back in the form they were read from, an object with the asset
    // path, and not the asset's content.
    const Json saved = Template::Save(*go)["root"]["components"][0]["fields"];
    EXPECT_EQ(saved["list"], Json::object({{"asset", kLevels}}));
    EXPECT_EQ(saved["any"], Json::object({{"asset", kBox}}));

    // A missing file and a file of the wrong kind read as none, with a warning each.
    log.Clear();
    // Here list fails because its file is a prefab and any because its file is missing. The
    // template still parses and instantiates; just the two handles stay empty.
    const auto wrong = Template::Parse(R"({"root": {"components": [{"type": "Test.AssetHolder",
        "fields": {"list": {"asset": "Assets/ResourcesBundle/Prefabs/Box.prefab"},
                   "any": {"asset": "Assets/ResourcesBundle/Nothing.json"}}}]}})",
                                       "Assets/wrong.prefab");
    ASSERT_TRUE(wrong);
    auto* w = wrong->Instantiate()->GetComponent<AssetHolder>();
    EXPECT_FALSE(w->list);
    EXPECT_FALSE(w->any);
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

TEST_F(AssetDatabaseTest, RegisteredLoadersMakeTheirKindsAndFailSafely) {
    UseOwnRoot("Assets/a.note", "hello");
    // Registered without a dot and in capitals, yet it serves files ending in .note.
    AssetDatabase::RegisterLoader("NOTE", [](const std::string&, const std::string& bytes) {
        auto n = std::make_unique<Note>();
        n->words = bytes;
        return AssetLoadResult::Loaded(std::move(n));
    });
    auto* note = AssetDatabase::Load<Note>("Assets/a.note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->words, "hello");
    EXPECT_EQ(note->path(), "Assets/a.note");

    // A loader for a type is asked when that type is, and its asset is kept apart.
    AssetDatabase::RegisterLoader(TypeOf<Note>(), [](const std::string&, const std::string& bytes) {
        auto n = std::make_unique<Note>();
        n->words = "typed " + bytes;
        return AssetLoadResult::Loaded(std::move(n));
    });
    // The path is already cached from the extension's loader, but a request for Note now goes to
    // the loader of that type. One path thus has two live objects, and the request without a type
    // below still gets the first.
    auto* typed = AssetDatabase::Load<Note>("Assets/a.note");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->words, "typed hello");
    EXPECT_EQ(AssetDatabase::Load<Note>("Assets/a.note"), typed);
    EXPECT_EQ(AssetDatabase::LoadAsset("Assets/a.note").asset, note);

    // A loader that throws, refuses or gives nothing is an asset error, never a crash.
    AssetDatabase::RegisterLoader(TypeOf<Note>(), nullptr);
    // Both steps are needed before the loop: the type's loader would be asked ahead of the
    // extension's, and a cached note would be returned without running a loader.
    AssetDatabase::UnloadAsset("Assets/a.note");
    for (const AssetLoader& bad : std::vector<AssetLoader>{
             [](const std::string&, const std::string&) -> AssetLoadResult { throw std::runtime_error("no ink"); },
             [](const std::string&, const std::string&) {
                 return AssetLoadResult::Failed(AssetStatus::AssetError, "no ink");
             },
             [](const std::string&, const std::string&) { return AssetLoadResult::Loaded(nullptr); }}) {
        AssetDatabase::RegisterLoader(".note", bad);
        const AssetResult r = AssetDatabase::LoadAsset("Assets/a.note");
        EXPECT_EQ(r.asset, nullptr);
        EXPECT_EQ(r.status, AssetStatus::AssetError);
        // The three failures share this opening, and the loader's own reason follows it.
        EXPECT_EQ(r.message.rfind("Asset 'Assets/a.note' could not be loaded: ", 0), 0u) << r.message;
    }
}

}  // namespace
}  // namespace engine::testing
