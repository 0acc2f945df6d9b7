/*
 * Builds the world the level tests run in and turns what happens there into lines of text. SetUp
 * prepares the form groups, adds a recording manager and listens on the event bus; the probe
 * screen notes the calls it receives. All of them append to the one journal, so its order is the
 * order of events. A test opens the screen first if it needs one, then loads a template, then
 * makes a live copy of it.
 */
#include "tests/game/level/LevelFixture.h"

#include <charconv>
#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIForm.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Game/Level/GameLevelErrorContainsEvent.h"
#include "game/Scripts/Game/Level/GameLevelFinishContainsEvent.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/tools/EventManager.h"

namespace level_test {

ENGINE_REGISTER(LevelJournal, "Test.LevelJournal")
ENGINE_REGISTER(LevelScreenProbe, "Test.LevelScreenProbe")
ENGINE_REGISTER(PassRecorder, "Test.PassRecorder")

Lines& Journal() {
    // One list for the whole process, which is why SetUp and TearDown both empty it.
    static Lines journal;
    return journal;
}

std::string Num(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

void LevelScreenProbe::Bind(engine::TypeBuilder<LevelScreenProbe>& b) {
    b.Field("btn_tips", &LevelScreenProbe::btn_tips)
        .Field("txt_levelDesc", &LevelScreenProbe::txt_levelDesc)
        .Field("levelContainer", &LevelScreenProbe::levelContainer);
}

void LevelScreenProbe::ShowTips(const std::vector<Tallmoor::ContainsNode::TipsData>& tips) {
    std::string kinds;
    // Types 5 and 7 give "ShowTips(5,7)"; no hints give "ShowTips()".
    for (const auto& t : tips) kinds += (kinds.empty() ? "" : ",") + std::to_string(static_cast<int>(t.type));
    Note("ShowTips(" + kinds + ")");
}

void LevelScreenProbe::SyncDescHeight(engine::RectTransform* rect) {
    Note("SyncDescHeight(" + (rect ? rect->gameObject()->name() : std::string("none")) + ")");
}

const Tallmoor::UIFormInfo& LevelScreenProbe::FormInfo() const {
    const framework::UIForm* form = UIForm();
    // The form info is looked up by bare file name, so folder and extension are cut off; without a
    // form the name is empty.
    const std::string name = form ? std::filesystem::path(form->UIFormAssetName()).stem().string() : "";
    return Tallmoor::UIFormHelper::GetUIInfoFromName(name);
}

void LevelFixture::SetUp() {
    PhoneTest::SetUp();
    engine::AssetDatabase::SetRoot(FixtureDir());
    ASSERT_NE(Tallmoor::UIFormHelper::CreateGroups(), nullptr);
    Tallmoor::Track::Inst()->setup = true;
    Tallmoor::PlayerPrefs::PRIVACY->Value(true);
    engine::GameObject::Create("Managers")->AddComponent<PassRecorder>();
    auto* bus = Tallmoor::EventManager::Inst();
    bus->AddListener<Tallmoor::GameLevelFinishContainsEvent>([](Tallmoor::Event& e) {
        Journal().push_back("finish:" + static_cast<Tallmoor::GameLevelFinishContainsEvent&>(e).containsNodeName);
    });
    bus->AddListener<Tallmoor::GameLevelErrorContainsEvent>([](Tallmoor::Event& e) {
        Journal().push_back("error:" + static_cast<Tallmoor::GameLevelErrorContainsEvent&>(e).errorName);
    });
    // Comes last, so that nothing logged during set-up counts in a test.
    Journal().clear();
    log.Clear();
}

void LevelFixture::TearDown() {
    Journal().clear();
    PhoneTest::TearDown();
}

LevelScreenProbe* LevelFixture::OpenScreen() {
    Tallmoor::UIFormHelper::OpenUIForm("UIForm_GameLevel");
    Frames(1);
    LevelScreenProbe* screen = Screen();
    // This does not stop the caller, so tests assert the returned pointer before using it.
    EXPECT_NE(screen, nullptr) << "the play screen did not open";
    return screen;
}

LevelScreenProbe* LevelFixture::Screen() {
    // Null when no screen is open or the open one is not the probe.
    return dynamic_cast<LevelScreenProbe*>(Tallmoor::ILevelScreen::Open<Tallmoor::IGameLevelScreen>());
}

Tallmoor::GameLevel* LevelFixture::LoadTemplate(const std::string& file) {
    const auto loaded = engine::Template::LoadFile(FixtureDir() / file);
    if (!loaded) {
        ADD_FAILURE() << file << " did not load";
        return nullptr;
    }
    engine::GameObject* holder = engine::GameObject::Create("Templates");
    // Must precede Instantiate, so that the template is built under an inactive parent and does
    // not start running.
    holder->SetActive(false);
    engine::GameObject* root = loaded->Instantiate(holder->transform());
    return root ? root->GetComponent<Tallmoor::GameLevel>() : nullptr;
}

Tallmoor::GameLevel* LevelFixture::Live(Tallmoor::GameLevel* levelTemplate) {
    LevelScreenProbe* screen = Screen();
    engine::Transform* parent = screen ? screen->levelContainer.Get() : nullptr;
    Tallmoor::GameLevel* level = engine::Instantiate(levelTemplate, parent);
    // Start steps run in this frame; clearing afterwards keeps their lines out of the test.
    Frames(1);
    Journal().clear();
    return level;
}

}  // namespace level_test
