/*
 * Drives the resource agent helper against a scripted phone whose asset packs come from fixture
 * files. Most tests call ReadFile on a helper component directly, step frames, and compare the
 * events it raised, which the fixture's handlers turn into lines of text. The last test goes
 * through the resource module instead and collects the answers of its load callbacks. A phone
 * script has to be installed before the read it should affect, because it decides whether a pack
 * is present, how long its bundle takes and how it fails.
 */
#include "game/Scripts/AppFramework/Resource/LoadResourceAgentHelper.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "device/assetpacks/AssetPackService.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/scene/GameObject.h"
#include "framework/resource/LoadResourceAgentHelperEventArgs.h"
#include "framework/resource/Resource.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/Scripts/OnDemand/OnDemandManager.h"
#include "tests/support/PhoneTest.h"

namespace load_resource_agent_helper_test {

using device::Phone;
using device::PhoneScript;
using framework::GameEventArgs;
using framework::LoadResourceAgentHelperEvent;
using Tallmoor::LoadResourceAgentHelper;

// The file name up to its first point, in lower case, names the pack: storylevel_pet here and
// gamelevel_a51_a100 below. The tests script packs under those names, so the paths and the names
// must change together.
constexpr const char* STORY_BUNDLE = "Assets/ResourcesBundle/Story/StoryLevel_Pet.Chapter1.txt";
constexpr const char* LEVEL_51 = "Assets/ResourcesBundle/Prefabs/GameLevel/gamelevel_a51_a100.GameLevel_51.prefab";

std::filesystem::path FixturePacks() { return std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/packs"; }

class LoadResourceAgentHelperTest : public testing_support::PhoneTest {
protected:
    // The base set-up runs first, and the shipped story file is on disk before the database gets
    // its root. The level template is deliberately not written, so it can come only from a pack.
    void SetUp() override {
        PhoneTest::SetUp();
        root = DataDir() / "app";
        std::filesystem::create_directories(root / "Assets/ResourcesBundle/Story");
        std::ofstream(root / STORY_BUNDLE) << "shipped";
        engine::AssetDatabase::SetRoot(root);
        helper = engine::GameObject::Create("Helper")->AddComponent<LoadResourceAgentHelper>();
        helper->AddHandler(LoadResourceAgentHelperEvent::Update, [this](const void*, const GameEventArgs& e) {
            // std::to_string prints six decimals, so a progress of 0 is heard as "update
            // 0.000000".
            heard.push_back(
                "update " +
                std::to_string(static_cast<const framework::LoadResourceAgentHelperUpdateEventArgs&>(e).progress));
        });
        helper->AddHandler(LoadResourceAgentHelperEvent::ReadFileComplete, [this](const void*, const GameEventArgs& e) {
            engine::Object* resource =
                static_cast<const framework::LoadResourceAgentHelperReadFileCompleteEventArgs&>(e).resource.Get();
            // The kind of object shows where the read was served from: an AssetBundle came from a
            // pack, while a text asset is the plain file, recorded with its content.
            if (dynamic_cast<engine::AssetBundle*>(resource))
                heard.push_back("bundle");
            else if (auto* text = dynamic_cast<engine::TextAsset*>(resource))
                heard.push_back("file " + text->text());
            else
                heard.push_back("other");
        });
        helper->AddHandler(LoadResourceAgentHelperEvent::Error, [this](const void*, const GameEventArgs& e) {
            const auto& error = static_cast<const framework::LoadResourceAgentHelperErrorEventArgs&>(e);
            heard.push_back(std::string("error ") + framework::ToString(error.status) + " " + error.errorMessage);
        });
    }
    // The pack source is set before the change runs, so a test may override it. The script is
    // installed last, with all changes in it.
    static void InstallPhone(const std::function<void(PhoneScript&)>& change) {
        PhoneScript script;
        script.assetPacks.source = FixturePacks();
        change(script);
        Phone::Install(script);
    }
    // ReadFile is given the full path under the test's root, with forward slashes, whereas the
    // database and the resource module take the path relative to it.
    std::string Full(const char* path) const { return (root / path).generic_string(); }

    std::filesystem::path root;
    // Not owned here: the component belongs to the "Helper" object made in SetUp.
    LoadResourceAgentHelper* helper = nullptr;
    std::vector<std::string> heard;
};

// Points in folder names do not count, as "/a.b/c/" shows. A file name that begins with a point,
// or an empty path, gives an empty pack name.
TEST_F(LoadResourceAgentHelperTest, PackNameIsTheFileNameBeforeItsFirstPointInLowerCase) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/data/app/Assets/StoryLevel_Pet.Chapter1.txt", "storylevel_pet"},
        {"/a.b/c/gamelevel_a51_a100.GameLevel_51.prefab", "gamelevel_a51_a100"},
        {"DifferenceLevel", "differencelevel"},
        {"dir/NoPoint", "nopoint"},
        {"dir/.hidden", ""},
        {"", ""},
    };
    for (const auto& [path, pack] : cases) EXPECT_EQ(LoadResourceAgentHelper::PackNameOf(path), pack) << path;
}

TEST_F(LoadResourceAgentHelperTest, BundleOfAnInstalledPackComesFromThePackWithOneUpdateAFrame) {
    InstallPhone([](PhoneScript& s) {
        s.assetPacks.packs["storylevel_pet"].present = true;
        s.assetPacks.packs["storylevel_pet"].bundleFrames = 3;
    });
    helper->ReadFile(Full(STORY_BUNDLE));
    // Counts whatever ReadFile raised before returning, so the next check measures one frame
    // alone. Over all six frames, the 3 scripted bundle frames give three updates and then the
    // bundle.
    const std::size_t atOnce = heard.size();
    Frames(1);
    EXPECT_EQ(heard.size(), atOnce + 1) << "one update per frame while pending";
    Frames(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"update 0.000000", "update 0.000000", "update 0.000000", "bundle"}));
}

TEST_F(LoadResourceAgentHelperTest, BundleOfAPackNotOnTheDeviceIsReadAsShipped) {
    InstallPhone([](PhoneScript&) {});
    helper->ReadFile(Full(STORY_BUNDLE));
    EXPECT_EQ(heard, (std::vector<std::string>{"file shipped"})) << "the default read, at once, unchanged path";
    heard.clear();
    // The name still maps to storylevel_pet, but no such file was shipped, so the default read
    // fails. Only the start of the line is compared, which leaves the wording of the message free.
    helper->ReadFile(Full("Assets/ResourcesBundle/Story/storylevel_pet.Missing.txt"));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].rfind("error NotExist", 0), 0u) << heard[0];
}

// The first case fails with the delivery's own error after 2 frames. The second would need 1000000
// frames, so within 61 steps of 1.0f the helper itself must give up with InternalError. Both cases
// use one helper, which also shows that it accepts a new read after an error.
TEST_F(LoadResourceAgentHelperTest, DeliveryErrorAndAReadThatNeverEndsAreOneErrorEach) {
    struct Case {
        const char* what;
        int bundleFrames;
        std::string bundleError;
        int frames;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"delivery error", 2, "NetworkError", 5, "error TypeError PAD LoadError: NetworkError"},
        {"never ends", 1000000, "", 61, "error TypeError PAD LoadError: InternalError"},
    };
    for (const Case& c : cases) {
        InstallPhone([&](PhoneScript& s) {
            s.assetPacks.packs["storylevel_pet"].present = true;
            s.assetPacks.packs["storylevel_pet"].bundleFrames = c.bundleFrames;
            s.assetPacks.packs["storylevel_pet"].bundleError = c.bundleError;
        });
        heard.clear();
        helper->ReadFile(Full(STORY_BUNDLE));
        Frames(c.frames, 1.0f);
        std::vector<std::string> ends;
        for (const auto& line : heard) {
            // Updates are dropped because their number is not the point here. Whatever else was
            // heard must be exactly one error, so a second ending would fail the comparison.
            if (line.rfind("update", 0) != 0) ends.push_back(line);
        }
        EXPECT_EQ(ends, (std::vector<std::string>{c.error})) << c.what;
    }
}

TEST_F(LoadResourceAgentHelperTest, PackOnlyLevelTemplateLoadsThroughTheResourceModuleAfterItsDownload) {
    InstallPhone([](PhoneScript& s) {
        // The order matters: the loop stops every pack already in the script from finishing, the
        // level's pack included, and the lines after it let that one finish again.
        for (auto& [name, pack] : s.assetPacks.packs) pack.download.finishes = false;
        s.assetPacks.packs["gamelevel_a51_a100"].download.progress = {0.5f, 1.0f};
        s.assetPacks.packs["gamelevel_a51_a100"].download.finishes = true;
    });
    // The module is given the helper's type, not the fixture's component, so this test reads its
    // results from the callbacks and not from the heard list.
    ASSERT_TRUE(framework::Resource::SetLoadResourceAgentHelper(engine::TypeOf<LoadResourceAgentHelper>()));
    std::vector<std::string> answers;
    const framework::LoadAssetCallbacks callbacks{
        [&](const std::string&, engine::Asset* asset, float, const std::any&) {
            auto* prefab = dynamic_cast<engine::PrefabAsset*>(asset);
            answers.push_back(prefab ? "loaded " + prefab->GetName() : "loaded other");
        },
        [&](const std::string&, framework::LoadResourceStatus status, const std::string&, const std::any&) {
            answers.push_back(std::string("failed ") + framework::ToString(status));
        }};

    // The first load comes before any download and must fail. Without it, the later success would
    // not prove that the pack made the difference.
    framework::Resource::LoadAsset(LEVEL_51, 0, callbacks);
    Frames(3);
    EXPECT_EQ(answers, (std::vector<std::string>{"failed NotExist"})) << "not shipped with the app";

    Tallmoor::OnDemandManager* manager = Tallmoor::OnDemandManager::Inst();
    // The package list is filled before Setup, and the frames after it let the scripted download
    // progress through 0.5 and 1.0.
    manager->packageNames = {"gamelevel_a51_a100"};
    manager->Setup();
    Frames(5);
    // The answer is an optional, so a package with no answer differs from one not yet downloaded.
    // The test stops here if it is not true, since the second load depends on it.
    ASSERT_EQ(manager->IsPackageDownloaded("gamelevel_a51_a100"), std::optional<bool>(true));

    answers.clear();
    framework::Resource::LoadAsset(LEVEL_51, 0, callbacks);
    Frames(5);
    ASSERT_EQ(answers, (std::vector<std::string>{"loaded gamelevel_a51_a100.GameLevel_51"}));
    // The same path now resolves through the asset database as well, and the template is
    // instantiated to prove that the pack holds a real level and not just an asset of the right
    // name.
    auto* prefab = engine::AssetDatabase::Load<engine::PrefabAsset>(LEVEL_51);
    ASSERT_NE(prefab, nullptr);
    ASSERT_TRUE(prefab->GetTemplate().has_value());
    engine::GameObject* level = prefab->GetTemplate()->Instantiate();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->GetComponent<Tallmoor::GameLevel>(), nullptr) << "a level template of the pack";
}

}  // namespace load_resource_agent_helper_test
