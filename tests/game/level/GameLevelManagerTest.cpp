// The main-line manager over tests/fixtures/mainline: a list of Apple (origin 11), Tilt
// (origin 12, needs the gyroscope) and Cherry (origin 13), and a play screen that notes how
// it is opened and what the manager calls on it.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "device/Phone.h"
#include "device/sdk/Sdk.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"
#include "framework/localization/Localization.h"
#include "framework/resource/Resource.h"
#include "game/Scripts/Ad/AdManager.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Game/Level/GameLevelManager.h"
#include "game/Scripts/Game/Level/ILevelScreen.h"
#include "game/Scripts/OnDemand/OnDemandManager.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/AudioManager.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"
#include "game/Scripts/UIForm/UIFormMessageLogic.h"
#include "game/Scripts/UIForm/UIFormSkipLogic.h"
#include "tests/support/GameAssets.h"
#include "tests/support/PhoneTest.h"

namespace game_level_manager_test {

using Lines = std::vector<std::string>;
using Tallmoor::GameLevel;
using Tallmoor::GameLevelData;
using Tallmoor::GameLevelManager;
using Tallmoor::PlayerPrefs;

// One log shared by the probe screen and the callbacks in the tests, so that the order of events
// between them can be compared as a single list.
Lines& Journal() {
    static Lines journal;
    return journal;
}
// Hands over the entries and leaves the journal empty, so each check covers what happened since
// the one before it.
Lines TakeJournal() { return std::exchange(Journal(), {}); }

// Needs a live level or null; null reads as "none", which is how failed loads and an open without
// a level appear in the journal.
std::string NameOf(const GameLevel* level) { return level ? level->gameObject()->name() : "none"; }

// The play screen as the manager sees it.
class MainLineScreenProbe : public Tallmoor::UIFormBaseLogic, public Tallmoor::IGameLevelScreen {
    ENGINE_OBJECT(MainLineScreenProbe, Tallmoor::UIFormBaseLogic)
public:
    void ShowYes(engine::Vector2) override {}
    void ShowNo(engine::Vector2) override {}
    void ShowTips(const std::vector<Tallmoor::ContainsNode::TipsData>&) override {}
    void HideTips() override {}
    void ShowNextButton() override {}
    void Revert() override {}
    void SyncDescHeight(engine::RectTransform*) override {}
    // These three calls from the manager are recorded; the other interface methods stay empty
    // because no test here looks at them.
    void Pass() override { Journal().push_back("Screen.Pass"); }
    void Skip() override { Journal().push_back("Screen.Skip"); }
    void Exit() override { Journal().push_back("Screen.Exit"); }
    engine::Button* TipsButton() const override { return nullptr; }
    Tallmoor::LocalizationText* LevelDescText() const override { return nullptr; }

    static void Bind(engine::TypeBuilder<MainLineScreenProbe>&) {}

protected:
    void OnOpen(const std::any& userData) override {
        UIFormBaseLogic::OnOpen(userData);
        // The pointer form of any_cast gives null instead of throwing when the data holds another
        // type. Such data and a null level both end up as "open:none".
        const auto* level = std::any_cast<GameLevel*>(&userData);
        Journal().push_back("open:" + (level ? NameOf(*level) : std::string("none")));
    }
    // Borrows the entry of the real play screen, so the form system treats the probe as the form
    // the manager opens.
    const Tallmoor::UIFormInfo& FormInfo() const override {
        return Tallmoor::UIFormHelper::GetUIInfoFromName(GameLevelManager::GAME_LEVEL_FORM);
    }
};

ENGINE_REGISTER(MainLineScreenProbe, "Test.MainLineScreenProbe")

// What reached the SDK, without the install day and the screen's own page events:
// "UMENG level_start {...}", "ADJUST <token>".
Lines Sent() {
    // Also empties the SDK's list, so each call returns the events since the last one. Tests call
    // it without using the result to drop the events of their preparation.
    Lines lines;
    for (const device::TrackedEvent& e : device::Sdk::TrackedEvents()) {
        if (e.key == "all_page") continue;
        std::string line = e.endPoint + " " + e.key;
        if (!e.parameters.empty()) {
            // The ordered variant keeps the keys as they were sent, so the dumped text can be
            // compared with a literal. The day is removed because it varies with the install date.
            nlohmann::ordered_json p = nlohmann::ordered_json::parse(e.parameters);
            p.erase("day");
            line += " " + p.dump();
        }
        lines.push_back(line);
    }
    device::Sdk::ClearTrackedEvents();
    return lines;
}
// The attribution event of a name the facade maps.
std::string Adjust(const std::string& name) {
    // A name without a mapping gives a line that cannot equal a sent event, so the comparison
    // fails and shows the name instead of dereferencing null.
    const std::string* token = Tallmoor::Track::GetAdjustEventId(name);
    return token ? "ADJUST " + *token : "unmapped " + name;
}

class GameLevelManagerTest : public testing_support::PhoneTest {
protected:
    static std::filesystem::path FixtureDir() {
        return std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/mainline";
    }

    void SetUp() override {
        PhoneTest::SetUp();
        // The fixture folder comes first and the game's own folders follow, so both the small
        // level list and the real forms, such as the toast and the skip popup, can be found.
        std::vector<std::filesystem::path> roots{FixtureDir()};
        for (auto& root : testing_support::GameAssetRoots()) roots.push_back(root);
        engine::AssetDatabase::SetRoots(roots);
        ASSERT_NE(Tallmoor::UIFormHelper::CreateGroups(), nullptr);
        Tallmoor::Track::Inst()->setup = true;
        PlayerPrefs::PRIVACY->Value(true);
        // Supplies the one text that a test compares, the message shown after the last level.
        framework::Localization::AddRawString("Message.PassAllLevel", "All passed");
        // The journal is a static that outlives each test, so it is emptied here as well as in
        // TearDown.
        Journal().clear();
    }
    void TearDown() override {
        Journal().clear();
        PhoneTest::TearDown();
    }

    // The manager as start-up leaves it: list read, filtered and numbered.
    GameLevelManager* Manager(bool gyroscope = true) {
        device::PhoneScript script;
        script.gyroscopeSupported = gyroscope;
        // Makes every pack absent and its download endless. A download that has begun therefore
        // stays visible as downloading for as long as a test needs to check it.
        for (auto& [name, pack] : script.assetPacks.packs) {
            pack.present = false;
            pack.download.finishes = false;
        }
        // Has to come before the manager's Setup, which filters the list by whether the phone has
        // a gyroscope.
        device::Phone::Install(script);
        GameLevelManager* manager = GameLevelManager::Inst();
        manager->Setup();
        // Setup's own events and log lines are dropped, so tests start counting from zero.
        device::Sdk::ClearTrackedEvents();
        log.Clear();
        return manager;
    }
    // Starts a display level and lets its load land.
    GameLevel* Start(GameLevelManager* manager, int index) {
        // An index outside the list fails the test here but does not end it, so the returned level
        // can be null or still the previous one.
        EXPECT_TRUE(manager->StartLevel(index));
        Frames(2);
        return manager->CurrentLevel();
    }
    // Writes each entry as name#display/origin, for example "GameLevel_Tilt#2/12", so one
    // comparison covers order, numbering and filtering.
    std::string Names(const GameLevelManager* manager) const {
        std::string names;
        for (const auto& d : manager->levelList) {
            names += (names.empty() ? "" : " ") + d->Name() + "#" + std::to_string(d->DisplayIndex()) + "/" +
                     std::to_string(d->OriginIndex());
        }
        return names;
    }
};

// Display numbers are given after filtering and have no gaps. Without a gyroscope Tilt is left out
// and Cherry moves from 3 to 2, while its origin index remains 13. Lookups go by display number
// from 1 to the list's size; 0 and size + 1 both give -1.
TEST_F(GameLevelManagerTest, GyroscopeFilterClosesTheNumbering) {
    struct Case {
        bool gyroscope;
        std::string list;
        int originOf2;
    };
    for (const Case& c : {Case{true, "GameLevel_Apple#1/11 GameLevel_Tilt#2/12 GameLevel_Cherry#3/13", 12},
                          Case{false, "GameLevel_Apple#1/11 GameLevel_Cherry#2/13", 13}}) {
        SCOPED_TRACE(c.gyroscope ? "with a gyroscope" : "without");
        GameLevelManager* manager = Manager(c.gyroscope);
        EXPECT_EQ(Names(manager), c.list);
        EXPECT_EQ(manager->GetOriginIndex(2), c.originOf2);
        EXPECT_EQ(manager->GetOriginIndex(0), -1);
        EXPECT_EQ(manager->GetOriginIndex(static_cast<int>(manager->levelList.size()) + 1), -1);
        // Removes the instance, so the next case creates a new manager that reads and filters the
        // list for its own phone.
        engine::World::DestroyImmediate(manager);
    }
}

TEST_F(GameLevelManagerTest, MissingListIsOneErrorAndAnEmptyMainLine) {
    engine::AssetDatabase::SetRoots({FixtureDir() / "missing"});
    GameLevelManager* manager = GameLevelManager::Inst();
    // Checked before Setup, which shows that the list is read when the manager is created. Setup
    // and the starts after it must then cope with an empty list.
    EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u);
    manager->Setup();
    EXPECT_TRUE(manager->levelList.empty());
    EXPECT_FALSE(manager->StartLevel(1));
    EXPECT_FALSE(manager->StartNextLevel());
}

// A request for an entry that is already loading joins the waiting callbacks instead of queuing a
// second load. They are answered in the order they were added, so the preload callback comes
// before the start that opens the screen.
TEST_F(GameLevelManagerTest, StartUpPreloadAndFirstStartShareOneLoad) {
    GameLevelManager* manager = Manager();
    manager->Preload([](GameLevel* level) { Journal().push_back("preloaded:" + NameOf(level)); },
                     GameLevelManager::START_PRIORITY);
    EXPECT_TRUE(manager->StartLevel(1));
    EXPECT_EQ(framework::Resource::WaitingTaskCount(), 1u) << "one load for both";
    Frames(2);
    EXPECT_EQ(TakeJournal(), (Lines{"preloaded:GameLevel_Apple", "open:GameLevel_Apple"})) << "callbacks in order";
    GameLevel* current = manager->CurrentLevel();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->index, 1);
    EXPECT_EQ(current->originIndex, 11);
    EXPECT_FALSE(current->gameObject()->activeInHierarchy()) << "a template waits inactive";
    // Once a level has started, the manager loads the following one by itself and keeps its entry
    // in preData.
    EXPECT_EQ(manager->preData->Name(), "GameLevel_Tilt") << "the next level preloads";
    EXPECT_EQ(Sent(), (Lines{R"(UMENG level_start {"type":"game","level":"1"})"}));
    EXPECT_TRUE(log.Messages(engine::LogType::Warning).empty());
}

// Covers two ways to fail: a prefab that does not exist and one that is not a level. In both cases
// every waiter is answered with null, a single warning is logged, and the entry stops counting as
// loading, without which a later request would wait forever.
TEST_F(GameLevelManagerTest, FailedLoadAnswersEveryWaiterWithNoneAndLoadsAgainLater) {
    GameLevelManager* manager = Manager();
    auto missing =
        std::make_shared<GameLevelData>("Assets/ResourcesBundle/Prefabs/GameLevel/Gone.prefab", "Gone", false, 99);
    auto notALevel = std::make_shared<GameLevelData>("Assets/ResourcesBundle/Prefabs/GameLevel/NotALevel.prefab",
                                                     "NotALevel", false, 98);
    for (const auto& entry : {missing, notALevel}) {
        SCOPED_TRACE(entry->Name());
        entry->LoadPrefab([](GameLevel* l) { Journal().push_back("first:" + NameOf(l)); }, 0);
        entry->LoadPrefab([](GameLevel* l) { Journal().push_back("second:" + NameOf(l)); }, 0);
        EXPECT_EQ(framework::Resource::WaitingTaskCount(), 1u);
        Frames(2);
        EXPECT_EQ(TakeJournal(), (Lines{"first:none", "second:none"}));
        const Lines warnings = log.Messages(engine::LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        // rfind with position 0 is a starts-with test, so the reason that follows the path in the
        // warning is left open.
        EXPECT_EQ(warnings[0].rfind("加载关卡失败," + entry->Path() + ",", 0), 0u) << warnings[0];
        log.Clear();
        EXPECT_FALSE(entry->IsLoading());
        // A null callback is allowed: the entry is loaded with nobody to notify.
        entry->LoadPrefab(nullptr, 0);
        EXPECT_EQ(framework::Resource::WaitingTaskCount(), 1u) << "a later request loads again";
        Frames(2);
        log.Clear();
    }
    // A start of an entry whose load fails opens nothing.
    manager->StartLevel(missing);
    Frames(2);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    const Lines warnings = log.Messages(engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    // The first warning comes from the failed load itself, the second from the start that was
    // waiting for it.
    EXPECT_EQ(warnings[1], GameLevelManager::START_FAILED);
}

// Names are matched with regard to case, so "gamelevel_cherry" is unknown. Of the five refused
// starts the two by number return false without a warning, while the unknown name, the null entry
// and the null level log one each.
TEST_F(GameLevelManagerTest, StartsByNameAndRefusesWhatIsNotThere) {
    GameLevelManager* manager = Manager();
    manager->StartLevel("GameLevel_Cherry");
    Frames(2);
    EXPECT_EQ(TakeJournal(), (Lines{"open:GameLevel_Cherry"}));
    EXPECT_EQ(manager->CurrentLevel()->index, 3);

    log.Clear();
    EXPECT_FALSE(manager->StartLevel(0));
    EXPECT_FALSE(manager->StartLevel(4));
    manager->StartLevel("gamelevel_cherry");
    manager->StartLevel(std::shared_ptr<GameLevelData>());
    manager->StartLevel(static_cast<GameLevel*>(nullptr));
    Frames(2);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(
        log.Messages(engine::LogType::Warning),
        (Lines{"不存在该关卡名: ,gamelevel_cherry", GameLevelManager::START_FAILED, GameLevelManager::START_FAILED}));
    EXPECT_EQ(NameOf(manager->CurrentLevel()), "GameLevel_Cherry") << "a refused start changes nothing";
}

// After the last level StartNextLevel returns false and yet has an effect: the screen opens
// without a level and the toast appears. False therefore means that no further level was started,
// not that nothing happened.
TEST_F(GameLevelManagerTest, NextRunsToTheAllPassedPage) {
    GameLevelManager* manager = Manager(false);
    EXPECT_FALSE(manager->StartNextLevel()) << "no current level";
    Start(manager, 1);
    TakeJournal();
    EXPECT_TRUE(manager->StartNextLevel());
    Frames(2);
    EXPECT_EQ(TakeJournal(), (Lines{"open:GameLevel_Cherry"})) << "the gyroscope level is not there";

    EXPECT_FALSE(manager->StartNextLevel());
    Frames(2);
    EXPECT_EQ(TakeJournal(), (Lines{"open:none"}));
    auto* toast = Tallmoor::UIFormHelper::GetUIFormLogic<Tallmoor::UIFormMessageLogic>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->txt_message->text(), "All passed");
    EXPECT_EQ(NameOf(manager->CurrentLevel()), "GameLevel_Cherry") << "still current for the all-passed page";
}

TEST_F(GameLevelManagerTest, StartStillLoadingGivesWayToALaterStartOrAnExit) {
    GameLevelManager* manager = Manager();
    Start(manager, 1);
    TakeJournal();
    // Cherry's load is asked first and lands first, but Tilt was asked for last.
    manager->StartLevel(3);
    // Replaces the level waiting to open. Cherry's load still completes, but its callback must
    // find that it is no longer the one wanted.
    manager->StartLevel(2);
    Frames(2);
    EXPECT_EQ(TakeJournal(), (Lines{"open:GameLevel_Tilt"}));

    // Apple was released when Tilt started, so it loads again; the player leaves meanwhile.
    manager->StartLevel(1);
    // Makes sure the exit below really falls into the loading time; with the level already loaded
    // the test would prove nothing.
    ASSERT_TRUE(manager->levelList[0]->IsLoading());
    manager->ExitLevel();
    EXPECT_EQ(TakeJournal(), (Lines{"Screen.Exit"}));
    Frames(2);
    EXPECT_TRUE(TakeJournal().empty()) << "nothing opens after the exit";
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
}

// Runs the same calls twice, first with no level started and then with a current level whose
// object has been destroyed. The manager must treat the second like the first: no screen calls, no
// events, no ad and no progress.
TEST_F(GameLevelManagerTest, NoCurrentLevelMeansNoneOrDestroyed) {
    GameLevelManager* manager = Manager();
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "none");
        if (destroyed) {
            Start(manager, 1);
            engine::World::DestroyImmediate(manager->CurrentLevel()->gameObject());
        }
        // The start in the destroyed case fills the journal and the event list, so both are
        // emptied before the calls under test.
        TakeJournal();
        Sent();
        manager->Pass();
        manager->Skip();
        manager->ExitLevel();
        EXPECT_FALSE(manager->StartNextLevel());
        EXPECT_TRUE(TakeJournal().empty());
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Tallmoor::AdManager::Inst()->position, "") << "no ad asked for";
        EXPECT_EQ(PlayerPrefs::GAME_LEVEL_PROGRESS->Value(), 0);
    }
}

// Level 1 is new while the stored progress is 0, so the first pass sends the progress events and
// raises both counters to 1. On the replay the level is no longer above the progress, leaving just
// the start and end events and the sound.
TEST_F(GameLevelManagerTest, PassRecordsAFirstPassOnlyAndReplaysSendStartAndEnd) {
    GameLevelManager* manager = Manager();
    engine::AudioClip passSound{"pass", 0.5f};
    manager->passAudio = engine::Ref<engine::AudioClip>(&passSound);
    engine::AudioSource* effects = Tallmoor::AudioManager::Inst()->AudioEffect();
    ASSERT_NE(effects, nullptr);
    Start(manager, 1);
    TakeJournal();
    Sent();
    manager->Pass();
    EXPECT_EQ(effects->lastOneShot(), &passSound);
    EXPECT_EQ(TakeJournal(), (Lines{"Screen.Pass"}));
    EXPECT_EQ(Sent(), (Lines{R"(UMENG level_end {"type":"game","level":"1"})", R"(UMENG pass_level {"position":"1"})",
                             Adjust("pass_game_1")}));
    EXPECT_EQ(PlayerPrefs::GAME_LEVEL_PROGRESS->Value(), 1);
    EXPECT_EQ(PlayerPrefs::ALL_LEVEL_FIRST_PASS_COUNT->Value(), 1);

    // A replay: start and end, nothing else.
    manager->StartLevel(1);
    Frames(2);
    manager->Pass();
    EXPECT_EQ(Sent(), (Lines{R"(UMENG level_start {"type":"game","level":"1"})",
                             R"(UMENG level_end {"type":"game","level":"1"})"}));
    EXPECT_EQ(PlayerPrefs::ALL_LEVEL_FIRST_PASS_COUNT->Value(), 1);
    EXPECT_EQ(effects->oneShotCount(), 2) << "the sound comes with every pass";
    // The clip is a local of this test, so the manager's reference is dropped before the clip goes
    // out of scope.
    manager->passAudio.Reset();
}

// Calls RecordProgress directly with prepared progress, count, level and list length. A level at
// or below the stored progress changes nothing. Above it, progress becomes the level's index and
// the count rises by one: from progress 3 and count 24, passing level 20 gives 20 and 25, not 17
// more passes.
TEST_F(GameLevelManagerTest, RecordProgressTable) {
    struct Case {
        const char* name;
        int progress;
        int count;
        int index;
        int listLength;
        Lines sent;
        int progressAfter;
        int countAfter;
    };
    // The extra events hang on different numbers. Passing 9 sends the unlock event for level 10,
    // the next one. The pass_all_level events follow the new count, so 19 passes before give
    // pass_all_level_20. The closing events appear when the index equals the list length, as with
    // 12 of 12.
    const std::vector<Case> cases = {
        {"replay", 10, 4, 3, 30, {}, 10, 4},
        {"same level again", 3, 4, 3, 30, {}, 3, 4},
        {"first level", 0, 0, 1, 30, {R"(UMENG pass_level {"position":"1"})", Adjust("pass_game_1")}, 1, 1},
        {"unlock 10 mapped", 8, 8, 9, 30, {R"(UMENG pass_level {"position":"9"})", Adjust("unlock_game_10")}, 9, 9},
        {"milestone and count 20",
         9,
         19,
         10,
         30,
         {R"(UMENG pass_level {"position":"10"})", Adjust("pass_game_10"), Adjust("pass_all_level_20"),
          "UMENG pass_level_10"},
         10,
         20},
        {"jump over levels",
         3,
         24,
         20,
         30,
         {R"(UMENG pass_level {"position":"20"})", Adjust("pass_game_20"), Adjust("pass_all_level_25"),
          "UMENG pass_level_20"},
         20,
         25},
        {"last level",
         11,
         3,
         12,
         12,
         {R"(UMENG pass_level {"position":"12"})", Adjust("pass_game_12"), "UMENG pass_level_end_12",
          Adjust("pass_game_last")},
         12,
         4},
    };
    GameLevelManager* manager = Manager();
    engine::GameObject* holder = engine::GameObject::Create("Templates");
    // The parent is switched off before the level is added, so the level sits inactive in the
    // scene, the way a loaded template waits.
    holder->SetActive(false);
    auto* level = engine::GameObject::Create("GameLevel_X", holder->transform())->AddComponent<GameLevel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::GAME_LEVEL_PROGRESS->Value(c.progress);
        PlayerPrefs::ALL_LEVEL_FIRST_PASS_COUNT->Value(c.count);
        // All slots share one blank entry, as only the length of the list matters to this table.
        manager->levelList.assign(static_cast<std::size_t>(c.listLength), std::make_shared<GameLevelData>());
        level->index = c.index;
        // Makes the level current without loading a prefab or opening the screen, so no start
        // event gets in the way.
        manager->currentGameLevel = engine::Ref<GameLevel>(level);
        Sent();
        manager->RecordProgress();
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(PlayerPrefs::GAME_LEVEL_PROGRESS->Value(), c.progressAfter);
        EXPECT_EQ(PlayerPrefs::ALL_LEVEL_FIRST_PASS_COUNT->Value(), c.countAfter);
    }
}

// A skip moves the progress on like a first pass but sends no level_end. The level's name goes
// into the stored list once, and repeating the skip still reaches the screen without recording or
// sending anything.
TEST_F(GameLevelManagerTest, SkipStoresTheNameOnceAndCountsAsAFirstPass) {
    GameLevelManager* manager = Manager();
    Start(manager, 2);
    TakeJournal();
    Sent();
    // Level 1 counts as passed, which makes level 2 the next new one and lets the progress move
    // from 1 to 2.
    PlayerPrefs::GAME_LEVEL_PROGRESS->Value(1);
    manager->Skip();
    EXPECT_EQ(TakeJournal(), (Lines{"Screen.Skip"}));
    EXPECT_EQ(Sent(), (Lines{R"(UMENG pass_level {"position":"2"})"})) << "no level_end; no mapped attribution";
    EXPECT_EQ(PlayerPrefs::GAME_LEVEL_SKIPS->Value(), (Lines{"GameLevel_Tilt"}));
    EXPECT_EQ(PlayerPrefs::GAME_LEVEL_PROGRESS->Value(), 2);

    manager->Skip();
    EXPECT_EQ(TakeJournal(), (Lines{"Screen.Skip"}));
    EXPECT_TRUE(Sent().empty()) << "a second skip records nothing new";
    EXPECT_EQ(PlayerPrefs::GAME_LEVEL_SKIPS->Value(), (Lines{"GameLevel_Tilt"}));
}

// The popup takes the price and then runs the action it was given, which leads to the manager's
// Skip. With 30 bulbs and 5 left, the price is 25. The click event comes before the pass events,
// which shows that order.
TEST_F(GameLevelManagerTest, SkipPopupChargesTheBulbsThenTheManagerSkips) {
    GameLevelManager* manager = Manager();
    Start(manager, 1);
    TakeJournal();
    PlayerPrefs::LIGHT->Value(30);
    Tallmoor::UIFormHelper::OpenUIForm<Tallmoor::UIFormSkipLogic>(
        Tallmoor::UIFormSkipLogic::Action([] { GameLevelManager::Inst()->Skip(); }));
    Frames(2);
    auto* popup = Tallmoor::UIFormHelper::GetUIFormLogic<Tallmoor::UIFormSkipLogic>();
    ASSERT_NE(popup, nullptr);
    Sent();
    popup->btn_enter->onClick.Invoke();
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 5);
    EXPECT_EQ(TakeJournal(), (Lines{"Screen.Skip"}));
    EXPECT_EQ(PlayerPrefs::GAME_LEVEL_PROGRESS->Value(), 1);
    EXPECT_EQ(PlayerPrefs::GAME_LEVEL_SKIPS->Value(), (Lines{"GameLevel_Apple"}));
    EXPECT_EQ(Sent(), (Lines{R"(UMENG all_button {"position_click":"跳过弹窗-点击跳过"})",
                             R"(UMENG pass_level {"position":"1"})", Adjust("pass_game_1")}));
}

// The pack download depends on the level's display index and not on whether the pass is new: level
// 5 starts the story pack even with progress 9. Level 20 starts the difference pack, level 6
// neither, and a skip counts the same as a pass.
TEST_F(GameLevelManagerTest, PacksDownloadAfterDisplayLevelsFiveAndTwenty) {
    struct Case {
        const char* name;
        int index;
        bool skip;
        int progress;
        bool story;
        bool difference;
    };
    const std::vector<Case> cases = {
        {"first pass of 5", 5, false, 4, true, false},  {"first skip of 5", 5, true, 4, true, false},
        {"second pass of 5", 5, false, 9, true, false}, {"pass of 20", 20, false, 19, false, true},
        {"skip of 20", 20, true, 19, false, true},      {"pass of 6", 6, false, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLevelManager* manager = Manager();
        Tallmoor::OnDemandManager* packs = Tallmoor::OnDemandManager::Inst();
        packs->packageNames = {"storylevel_pet", "differencelevel"};
        // Clears the progress left by the previous case before the pack manager's Setup reads its
        // state. The case's own value is stored after Setup, so the downloads seen below come from
        // the pass or skip.
        PlayerPrefs::GAME_LEVEL_PROGRESS->Value(0);
        packs->Setup();
        engine::GameObject* holder = engine::GameObject::Create("Templates");
        holder->SetActive(false);
        auto* level = engine::GameObject::Create("GameLevel_X", holder->transform())->AddComponent<GameLevel>();
        level->index = c.index;
        manager->levelList.assign(30, std::make_shared<GameLevelData>());
        manager->currentGameLevel = engine::Ref<GameLevel>(level);
        PlayerPrefs::GAME_LEVEL_PROGRESS->Value(c.progress);
        c.skip ? manager->Skip() : manager->Pass();
        // Compared as an optional, so an answer without a value fails too and is not taken for
        // "not downloading".
        EXPECT_EQ(packs->IsPackageDownloading("storylevel_pet"), std::optional<bool>(c.story));
        EXPECT_EQ(packs->IsPackageDownloading("differencelevel"), std::optional<bool>(c.difference));
        // Holds for every case: a download begun this way is not set to announce its completion.
        EXPECT_FALSE(packs->GetState("storylevel_pet")->ShowNotificationOnComplete);
        // Manager, packs and level are all removed, so the next case builds its own and inherits
        // no download.
        engine::World::DestroyImmediate(manager);
        engine::World::DestroyImmediate(packs);
        engine::World::DestroyImmediate(holder);
    }
}

TEST_F(GameLevelManagerTest, ExitAsksTheExitInterstitialAndReleasesBothTemplates) {
    GameLevelManager* manager = Manager();
    GameLevel* first = Start(manager, 1);
    ASSERT_NE(first, nullptr);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show. The
    // frames in Start have already let the next level's preload land, so there is a template to
    // watch.
    const engine::Ref<GameLevel> preloaded(manager->preData->Prefab());
    ASSERT_TRUE(preloaded);
    TakeJournal();
    manager->ExitLevel();
    EXPECT_EQ(TakeJournal(), (Lines{"Screen.Exit"})) << "the callback comes back at once";
    EXPECT_EQ(Tallmoor::AdManager::Inst()->position, GameLevelManager::EXIT_AD_POSITION);
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    EXPECT_EQ(manager->curData, nullptr);
    EXPECT_EQ(manager->preData, nullptr);
    // The raw pointer is still valid here because the release destroys the template in the
    // following frame, not during ExitLevel.
    const engine::Ref<GameLevel> current(first);
    Frames(1);
    EXPECT_FALSE(current) << "released";
    EXPECT_FALSE(preloaded) << "released";
    EXPECT_EQ(manager->levelList[0]->Prefab(), nullptr);
}

// Releasing an entry and destroying its template are separate steps. The entry forgets its prefab
// at once and can load again, but the object the screen is showing must live until the screen has
// opened with another; otherwise the screen would be left holding a destroyed level.
TEST_F(GameLevelManagerTest, HostedTemplateOutlivesItsReleaseUntilTheScreenHasAnother) {
    GameLevelManager* manager = Manager();
    const engine::Ref<GameLevel> apple(Start(manager, 1));
    ASSERT_TRUE(apple);
    TakeJournal();

    // The same entry again: released and loaded anew, while the screen still hosts the old one.
    manager->StartLevel(1);
    EXPECT_EQ(manager->levelList[0]->Prefab(), nullptr) << "the entry loads again";
    EXPECT_FALSE(engine::World::IsPendingDestroy(apple->gameObject())) << "still hosted";
    Frames(2);
    EXPECT_EQ(TakeJournal(), (Lines{"open:GameLevel_Apple"}));
    EXPECT_FALSE(apple) << "gone once the screen has the new template";
    ASSERT_NE(manager->CurrentLevel(), nullptr);

    // A start whose load fails leaves the hosted template in place.
    const engine::Ref<GameLevel> second(manager->CurrentLevel());
    // This entry is not in the list and its prefab does not exist, so the start fails after the
    // manager has accepted it.
    manager->StartLevel(std::make_shared<GameLevelData>("Assets/Gone.prefab", "Gone", false, 1));
    Frames(2);
    EXPECT_TRUE(second) << "the screen still hosts it";
    EXPECT_TRUE(TakeJournal().empty());
}

// Here the level is ready but the screen is still loading when the player leaves. The screen will
// open with the template it was given, so the exit must not destroy it. The journal has no
// "Screen.Exit", as there was no screen to call yet.
TEST_F(GameLevelManagerTest, ExitBeforeTheScreenHasLoadedKeepsItsTemplate) {
    GameLevelManager* manager = Manager();
    manager->levelList[0]->LoadPrefab(nullptr, 0);
    Frames(2);
    const engine::Ref<GameLevel> apple(manager->levelList[0]->Prefab());
    manager->StartLevel(1);  // loaded: the screen's load starts now
    manager->ExitLevel();
    Frames(2);
    EXPECT_TRUE(apple) << "the screen opened with it";
    EXPECT_EQ(TakeJournal(), (Lines{"open:GameLevel_Apple"}));
}

// A new notification cancels the waiting one and starts its own full wait. The first is due 0.5 s
// after its call, which falls inside the five frames that must stay silent; the second, asked for
// 0.1 s later, appears in the two frames after them.
TEST_F(GameLevelManagerTest, NewerNotificationDropsThePendingOne) {
    GameLevelManager* manager = Manager();
    manager->notificatTime = 0.5f;
    manager->ShowNotification([] { Journal().push_back("first"); });
    Frames(1, 0.1f);
    manager->ShowNotification([] { Journal().push_back("second"); });
    Frames(5, 0.1f);
    EXPECT_TRUE(Journal().empty()) << "not before the wait";
    Frames(2, 0.1f);
    EXPECT_EQ(TakeJournal(), (Lines{"second"}));
    EXPECT_FALSE(manager->notificatCoroutine.IsRunning());
    // A full second more, twice the wait, shows that the dropped notification does not turn up
    // late and the shown one does not repeat.
    Frames(10, 0.1f);
    EXPECT_TRUE(Journal().empty());
}

}  // namespace game_level_manager_test
