/*
 * Requests assets through Resource and records each outcome, with the frame it came on, so order,
 * timing, status and user data can be checked together. A load call just queues the request;
 * Frames runs the engine loop that serves it, and the callbacks then append to the fixture's
 * answers. PackHelper swaps in its own read step to test slow and interrupted reads. The last test
 * drives the default helper directly and listens to its events.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/resource/DefaultLoadResourceAgentHelper.h"
#include "framework/resource/Resource.h"
#include "tests/support/WorldTest.h"

namespace framework::testing {
namespace {

const std::string kBox = "Assets/ResourcesBundle/Prefabs/Box.prefab";
// This file exists but does not parse, so it fails with AssetError where kMissing fails with
// NotExist.
const std::string kBroken = "Assets/ResourcesBundle/Prefabs/Broken.prefab";
const std::string kLevels = "Assets/ResourcesBundle/Data/Levels.json";
const std::string kMissing = "Assets/ResourcesBundle/Prefabs/Nowhere.prefab";
const std::string kPack = "Assets/ResourcesBundle/Levels/pack_story.bundle";
const std::string kHang = "Assets/ResourcesBundle/Levels/pack_hang.bundle";

// Reads files named "pack_*" from elsewhere over a few frames, as a pack's bundle is read;
// everything else the default way.
class PackHelper : public DefaultLoadResourceAgentHelper {
    ENGINE_OBJECT(PackHelper, DefaultLoadResourceAgentHelper)
public:
    // Static, so it can be read without finding the helper the resource system created. SetUp
    // empties it.
    static inline std::vector<std::string> reads;

    void ReadFile(const std::string& fullPath) override {
        reads.push_back(fullPath);
        const std::string name = std::filesystem::path(fullPath).filename().string();
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test.
        if (name.rfind("pack_", 0) == 0) {
            // The read is not finished when this returns; the coroutine reports completion on a
            // later frame.
            StartCoroutine(Deliver(name));
            return;
        }
        DefaultLoadResourceAgentHelper::ReadFile(fullPath);
    }

private:
    // Takes the name by value because the coroutine outlives ReadFile, whose local string is gone
    // after the first wait.
    engine::Routine Deliver(std::string name) {
        // An ordinary pack goes round twice, reporting 0 and 0.5 and waiting a frame each time.
        // For pack_hang.bundle the second condition stays true, so the read never completes.
        for (int i = 0; i < 2 || name == "pack_hang.bundle"; ++i) {
            RaiseUpdate(LoadResourceProgress::LoadResource, 0.5f * static_cast<float>(i));
            co_await engine::NextFrame();
        }
        // The event passes a raw pointer, so the helper keeps ownership in a member and the asset
        // outlives the coroutine.
        bundle_ = std::make_unique<engine::TextAsset>("from the pack");
        RaiseReadFileComplete(bundle_.get());
    }
    std::unique_ptr<engine::TextAsset> bundle_;
};
ENGINE_REGISTER(PackHelper, "Test.PackHelper")

struct Answer {
    std::string name;
    int frame = 0;
    engine::Asset* asset = nullptr;
    // Stays -1 for a failure, whose callback is given no duration.
    float duration = -1;
    std::any userData;
    LoadResourceStatus status = LoadResourceStatus::Success;
    std::string message;
};

class ResourceTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::AssetDatabase::SetRoot(std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/assets");
        PackHelper::reads.clear();
    }

    // Both callbacks write to the same list, so successes and failures stay in the order they
    // arrived. They capture the fixture, which must outlive the loads.
    LoadAssetCallbacks Callbacks() {
        return {[this](const std::string& n, engine::Asset* a, float d, const std::any& u) {
                    answers.push_back({n, engine::Time::frameCount(), a, d, u, LoadResourceStatus::Success, {}});
                },
                [this](const std::string& n, LoadResourceStatus s, const std::string& m, const std::any& u) {
                    answers.push_back({n, engine::Time::frameCount(), nullptr, -1, u, s, m});
                }};
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& a : answers) out.push_back(a.name);
        return out;
    }
    std::vector<Answer> answers;
};

TEST_F(ResourceTest, LoadsThroughTheDatabaseOnALaterFrameByPriority) {
    Resource::LoadAsset(kBox, 0, Callbacks(), std::any(7));
    Resource::LoadAsset(kLevels, engine::TypeOf<engine::TextAsset>(), 233, Callbacks());
    Resource::LoadAsset(kBox, 0, Callbacks());
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    EXPECT_EQ(Resource::WaitingTaskCount(), 3u);

    Frames(1);
    // Priority 233 overtakes the two loads at 0 although it was asked for second. Those two keep
    // their request order, as the 7 carried by the answer at index 1 shows.
    ASSERT_EQ(Names(), (std::vector<std::string>{kLevels, kBox, kBox}));
    for (const auto& a : answers) {
        EXPECT_EQ(a.frame, 1);
        EXPECT_EQ(a.status, LoadResourceStatus::Success);
        // Asked for before frame 1 and answered in it, so each load took one frame of the default
        // length.
        EXPECT_FLOAT_EQ(a.duration, 1.0f / 60.0f);
    }
    EXPECT_EQ(answers[0].asset, engine::AssetDatabase::FindLoaded(kLevels));
    EXPECT_NE(dynamic_cast<engine::PrefabAsset*>(answers[1].asset), nullptr);
    // Two loads of one path share a single asset object.
    EXPECT_EQ(answers[1].asset, answers[2].asset);
    EXPECT_EQ(std::any_cast<int>(answers[1].userData), 7);
    EXPECT_EQ(Resource::WaitingTaskCount(), 0u);

    // A load asked for inside an answer comes a frame later.
    answers.clear();
    Resource::LoadAsset(
        kBox, 0,
        {[this](const std::string&, engine::Asset*, float, const std::any&) {
             answers.push_back({"outer", engine::Time::frameCount(), nullptr, -1, {}, LoadResourceStatus::Success, {}});
             Resource::LoadAsset(kLevels, 0, Callbacks());
         },
         {}});
    // Frame 1 has been used above, so the outer answer comes on frame 2 and the load it asks for
    // on frame 3.
    Frames(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].frame, 2);
    EXPECT_EQ(answers[1].frame, 3);
}

TEST_F(ResourceTest, ALoadAskedForOnAnotherThreadJoinsTheMainThread) {
    std::thread([this] { Resource::LoadAsset(kBox, 0, Callbacks()); }).join();
    // The request has not reached the queue yet. It joins on frame 1 and is answered on frame 2,
    // one frame later than a load asked for on the main thread.
    EXPECT_EQ(Resource::WaitingTaskCount(), 0u);
    Frames(2);
    ASSERT_EQ(Names(), (std::vector<std::string>{kBox}));
    EXPECT_EQ(answers[0].frame, 2);
}

TEST_F(ResourceTest, FailuresCarryStatusAndMessage) {
    struct Case {
        std::string name;
        const engine::TypeInfo* type;
        LoadResourceStatus status;
        std::string inMessage;
    };
    const std::vector<Case> cases = {
        {kMissing, &engine::TypeOf<engine::Asset>(), LoadResourceStatus::NotExist, "does not exist"},
        {kBroken, &engine::TypeOf<engine::Asset>(), LoadResourceStatus::AssetError, "bad JSON"},
        {kLevels, &engine::TypeOf<engine::PrefabAsset>(), LoadResourceStatus::TypeError, "not a engine.PrefabAsset"},
        {"", &engine::TypeOf<engine::Asset>(), LoadResourceStatus::NotExist, "empty"},
    };
    // All have the same priority, so answers come in request order and answers[i] belongs to
    // cases[i].
    for (const auto& c : cases) Resource::LoadAsset(c.name, *c.type, 0, Callbacks(), std::string("mine"));
    Frames(1);
    ASSERT_EQ(answers.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(answers[i].name, cases[i].name);
        EXPECT_EQ(answers[i].status, cases[i].status) << cases[i].name;
        EXPECT_NE(answers[i].message.find(cases[i].inMessage), std::string::npos) << answers[i].message;
        EXPECT_EQ(std::any_cast<std::string>(answers[i].userData), "mine");
    }

    log.Clear();
    // With no failure callback to call, the failure goes to the log.
    Resource::LoadAsset(kMissing, 0, {});
    Frames(1);
    EXPECT_TRUE(log.Contains("Can not load asset '" + kMissing + "' (NotExist)"));
}

TEST_F(ResourceTest, UnloadTakesBackOneLoadAndTheLastOneUnloads) {
    Resource::LoadAsset(kBox, 0, Callbacks());
    Resource::LoadAsset(kBox, 0, Callbacks());
    Frames(1);
    ASSERT_EQ(answers.size(), 2u);
    // This reference turns false once the asset is destroyed, which lets the test see the unload
    // happen.
    const engine::Ref<engine::Asset> box = answers[0].asset;

    // Two loads need two unloads: the first leaves one holder, the second frees the asset.
    Resource::UnloadAsset(box.Get());
    EXPECT_TRUE(box) << "one load still holds it";
    Resource::UnloadAsset(box.Get());
    EXPECT_FALSE(box);
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(kBox), nullptr);

    log.Clear();
    Resource::UnloadAsset(answers[0].asset);  // gone already: compared, never touched
    Resource::UnloadAsset(nullptr);
    // One warning for the pointer that is no longer loaded and one for null.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2u);
    // Asks whether the asset can be found by its path, so it is true even though the asset was
    // just unloaded.
    EXPECT_TRUE(Resource::HasAsset(kBox));
    EXPECT_FALSE(Resource::HasAsset(kMissing));
}

TEST_F(ResourceTest, InitResourcesCompletesOnALaterFrame) {
    int calls = 0;
    Resource::InitResources([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    // Further frames must not call back again.
    Frames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ResourceTest, AHelperOfItsOwnReplacesTheReadStep) {
    // A single agent makes the loads run one after another, so kBox has to wait for the slow pack
    // even though its own read is quick.
    ASSERT_TRUE(Resource::SetLoadResourceAgentHelper(engine::TypeOf<PackHelper>(), 1));
    Resource::LoadAsset(kPack, 0, Callbacks());
    Resource::LoadAsset(kBox, 0, Callbacks());
    Frames(3);
    ASSERT_EQ(Names(), (std::vector<std::string>{kPack}));
    EXPECT_EQ(answers[0].frame, 3) << "the pack's bundle took three frames";
    ASSERT_NE(answers[0].asset, nullptr);
    EXPECT_EQ(static_cast<engine::TextAsset*>(answers[0].asset)->text(), "from the pack");
    EXPECT_EQ(Resource::WaitingTaskCount(), 1u) << "one agent serves one load at a time";

    Frames(1);
    ASSERT_EQ(Names(), (std::vector<std::string>{kPack, kBox}));
    EXPECT_EQ(answers[1].asset, engine::AssetDatabase::FindLoaded(kBox)) << "other files are read the default way";
    // Both paths are listed because every read enters PackHelper first, including those it passes
    // on to the default helper.
    EXPECT_EQ(PackHelper::reads, (std::vector<std::string>{engine::AssetDatabase::FullPath(kPack),
                                                           engine::AssetDatabase::FullPath(kBox)}));

    // A helper destroyed while it reads fails its load; a new one serves the next.
    answers.clear();
    // Occupies the only agent for good, so the kLevels load below stays queued until the helper is
    // gone.
    Resource::LoadAsset(kHang, 0, Callbacks());
    Frames(2);
    EXPECT_TRUE(answers.empty());
    engine::World::Destroy(engine::World::FindObjectOfType<PackHelper>()->gameObject());
    Resource::LoadAsset(kLevels, 0, Callbacks());
    Frames(1);
    EXPECT_TRUE(answers.empty()) << "the object goes at the end of the frame";
    // The helper went at the end of the previous frame. In this one the hanging load fails with
    // NotReady, and a new helper serves kLevels.
    Frames(1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].name, kHang);
    EXPECT_EQ(answers[0].status, LoadResourceStatus::NotReady);
    EXPECT_EQ(answers[1].name, kLevels);
    EXPECT_EQ(answers[1].status, LoadResourceStatus::Success);
}

TEST_F(ResourceTest, TheDefaultHelperReadsThroughTheDatabase) {
    auto* helper = engine::GameObject::Create("Helper")->AddComponent<DefaultLoadResourceAgentHelper>();
    std::vector<std::string> heard;
    helper->AddHandler(
        LoadResourceAgentHelperEvent::ReadBytesComplete, [&](const void* sender, const GameEventArgs& e) {
            EXPECT_EQ(sender, helper);
            // The cast relies on the event kind: handlers of ReadBytesComplete receive this
            // argument type.
            heard.push_back(static_cast<const LoadResourceAgentHelperReadBytesCompleteEventArgs&>(e).bytes);
        });
    helper->AddHandler(LoadResourceAgentHelperEvent::Error, [&](const void*, const GameEventArgs& e) {
        const auto& error = static_cast<const LoadResourceAgentHelperErrorEventArgs&>(e);
        heard.push_back(std::string(ToString(error.status)) + ": " + error.errorMessage);
    });
    helper->ReadBytes(engine::AssetDatabase::FullPath(kLevels));
    helper->ReadFile("/elsewhere/pack_story.bundle");
    // No frame has run, so both events were raised inside the calls themselves.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], engine::AssetDatabase::ReadBytes(kLevels).bytes);
    EXPECT_EQ(heard[1].rfind("NotExist: '/elsewhere/pack_story.bundle' is not a file under the asset folder", 0), 0u)
        << heard[1];
}

}  // namespace
}  // namespace framework::testing
