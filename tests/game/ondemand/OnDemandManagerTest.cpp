/*
 * Tests the manager that maps levels to downloadable packs, starts their downloads at set-up and
 * shows a progress box for a download the player waits for. A test installs a scripted phone first
 * and then calls Setup, which records which packs are present and starts the absent ones whose
 * condition holds. From there the frames carry a download to completion, a retry or a prompt. The
 * checks read the manager's state, the saved project settings, the phone's call log, the open
 * message box and the log.
 */
#include "game/Scripts/OnDemand/OnDemandManager.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/assetpacks/AssetPackService.h"
#include "engine/android/JavaNames.h"
#include "engine/ui/Text.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/OnDemand/SubpackageConfig.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/UIForm/UIFormMsgBoxLogic.h"
#include "game/sdk/facade/NativeInterface.h"
#include "game/tools/DelayGame.h"
#include "game/tools/Logger.h"
#include "tests/game/uiform/UIFormFixture.h"

namespace on_demand_test {

using device::Phone;
using device::PhoneScript;
using Tallmoor::OnDemandManager;
using Tallmoor::ProjectSetting;
using Tallmoor::SubpackageConfig;
using Tallmoor::UIFormHelper;
using Tallmoor::UIFormMsgBoxLogic;

constexpr const char* STORY = "storylevel_pet";
constexpr const char* A51 = "gamelevel_a51_a100";

// No value means that a level needs no pack, which differs from a pack that has yet to be
// downloaded.
std::optional<std::string> PackOf(int level) { return SubpackageConfig::GetPackageNameByGameLevel(level); }

class OnDemandManagerTest : public uiform_test::UIFormFixture {
protected:
    // The asset roots let the message box load its form. The raw strings fix the texts, with {0}
    // taking the percentage, so tests can compare against "Downloading 50%". The log level is
    // lowered to INFO because several tests search the log for messages about completion.
    void SetUp() override {
        UIFormFixture::SetUp();
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        framework::Localization::AddRawString(OnDemandManager::DOWNLOADING_KEY, "Downloading {0}");
        framework::Localization::AddRawString(OnDemandManager::SURE_KEY, "OK");
        Tallmoor::DelayGame::Inst();
        Tallmoor::Logger::SetLevelValue(Tallmoor::Logger::Level::INFO);
    }
    // The log level is static and outlives the fixture, so it is put back for the tests that
    // follow.
    void TearDown() override {
        Tallmoor::Logger::SetLevelValue(Tallmoor::Logger::Level::WARN);
        UIFormFixture::TearDown();
    }

    // A phone whose packs are absent and whose downloads hang unless a test says otherwise.
    static void InstallPhone(const std::function<void(PhoneScript&)>& change = {}) {
        // The hanging defaults are written first and the test's change runs after them, so a test
        // states just what differs. The change may be left out; calling an empty std::function
        // would throw, hence the check.
        PhoneScript script;
        for (auto& [name, pack] : script.assetPacks.packs) {
            pack.download.progress = {0.1f};
            pack.download.finishes = false;
        }
        if (change) change(script);
        Phone::Install(script);
    }
    // Needs the phone installed beforehand, since Setup reads the packs' presence and starts
    // downloads straight away.
    static OnDemandManager* SetUpManager() {
        OnDemandManager* manager = OnDemandManager::Inst();
        manager->Setup();
        return manager;
    }
    static std::vector<std::string> Retrievals() {
        std::vector<std::string> out;
        for (const auto& call : Phone::CallsTo(engine::android::JavaNames::ASSET_PACK_SERVICE, "retrieveAsync"))
            out.push_back(call.args);
        return out;
    }
    // Null has two causes here: no box is open, or one has been asked for and is still loading.
    static UIFormMsgBoxLogic* Box() { return UIFormHelper::GetUIFormLogic<UIFormMsgBoxLogic>(); }
};

TEST_F(OnDemandManagerTest, MainLevelsMapToPacksByOriginNumber) {
    struct Case {
        int level;
        std::optional<std::string> pack;
    };
    // Both ends of the pack ranges are covered, such as 150 and 151, where the pack changes. A
    // level in the replacement list gets no pack even inside a range: 52 lies between 51 and 100
    // and still has none. Levels up to 50 and above 350 have none either.
    const std::vector<Case> cases = {
        {-1, {}},
        {0, {}},
        {1, {}},
        {50, {}},
        {51, A51},
        {52, {}},  // a line of the replacement list
        {57, {}},
        {58, A51},
        {100, A51},
        {101, {}},
        {102, "gamelevel_b01_b50"},
        {116, {}},
        {150, "gamelevel_b01_b50"},
        {151, "gamelevel_b51_b100"},
        {200, "gamelevel_b51_b100"},
        {201, "gamelevel_c01_c50"},
        {250, "gamelevel_c01_c50"},
        {251, "gamelevel_c51_c100"},
        {300, "gamelevel_c51_c100"},
        {301, "gamelevel_d01_d50"},
        {350, "gamelevel_d01_d50"},
        {351, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PackOf(c.level), c.pack) << "level " << c.level;

    // A remote change applies at once; only exact lines count.
    ProjectSetting::LEVEL_SORT_REPLACE_ORIGINAL->Value(std::string("58 \n60\r\n61"));
    EXPECT_EQ(PackOf(57), A51);
    EXPECT_EQ(PackOf(58), A51) << "trailing space";
    EXPECT_EQ(PackOf(60), A51) << "carriage return";
    EXPECT_EQ(PackOf(61), std::nullopt);

    OnDemandManager* manager = OnDemandManager::Inst();
    // Setup has not run, so the status comes from the saved setting: changing that setting below
    // turns false into true without a download.
    EXPECT_EQ(manager->GetLevelPackageStatus(61), std::nullopt);
    EXPECT_EQ(manager->GetLevelPackageStatus(58), std::optional<bool>(false));
    ProjectSetting::GAME_LEVEL_A51_100->Value(true);
    EXPECT_EQ(manager->GetLevelPackageStatus(58), std::optional<bool>(true));

    // The packs come in a fixed order that is not alphabetical: d01 stands before b01. A sorted
    // container would break this.
    std::vector<std::string> order;
    for (const auto& [name, node] : SubpackageConfig::PackageSettingsMap()) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{STORY, "differencelevel", A51, "gamelevel_d01_d50", "gamelevel_b01_b50",
                                               "gamelevel_b51_b100", "gamelevel_c01_c50", "gamelevel_c51_c100"}));
    EXPECT_FALSE(SubpackageConfig::IsValidPackage(""));
    EXPECT_FALSE(SubpackageConfig::IsValidPackage("gamelevel_e01_e50"));
    // An empty or unknown name gives no value instead of false, so a caller can tell "not a pack"
    // from "not downloaded".
    EXPECT_EQ(manager->IsPackageDownloaded(""), std::nullopt);
    EXPECT_EQ(manager->IsPackageDownloading("bogus"), std::nullopt);
}

TEST_F(OnDemandManagerTest, SetupRecordsPresenceAndStartsOnlyTheDownloadsWhoseConditionHolds) {
    InstallPhone([](PhoneScript& s) { s.assetPacks.packs[A51].present = true; });
    // Set before Setup because the story pack's condition is evaluated there; 3 is below the 5 it
    // needs.
    Tallmoor::PlayerPrefs::GAME_LEVEL_PROGRESS->Value(3);
    OnDemandManager* manager = OnDemandManager::Inst();
    // An unknown name in the list costs one warning and is passed over; the remaining packs are
    // still handled.
    manager->packageNames.push_back("bogus");
    manager->Setup();

    EXPECT_TRUE(ProjectSetting::GAME_LEVEL_A51_100->Value()) << "found on the device";
    EXPECT_FALSE(ProjectSetting::STORY_LEVEL_PET->Value());
    EXPECT_EQ(manager->IsPackageDownloading(A51), std::optional<bool>(false)) << "present: nothing to download";
    EXPECT_EQ(manager->IsPackageDownloading(STORY), std::optional<bool>(false)) << "progress 3 is too early";
    EXPECT_EQ(manager->IsPackageDownloading("differencelevel"), std::optional<bool>(false));
    EXPECT_EQ(manager->IsPackageDownloading("gamelevel_b01_b50"), std::optional<bool>(true));
    // Six of the eight packs belong to the main line. One is present, which leaves b01, b51, c01,
    // c51 and d01.
    EXPECT_EQ(Retrievals().size(), 5u) << "the five other main-line packs";
    EXPECT_TRUE(manager->GetState("gamelevel_b01_b50")->IsBackGroundDownload);
    EXPECT_EQ(log.Messages(engine::LogType::Warning),
              (std::vector<std::string>{"Invalid package name: bogus,OnDemand"}));

    // Progress 5 (or the ad unlock) lets the story pack start.
    Tallmoor::PlayerPrefs::GAME_LEVEL_PROGRESS->Value(5);
    manager->StartDownload(STORY, false, true, false);
    EXPECT_EQ(manager->IsPackageDownloading(STORY), std::optional<bool>(true));

    // A second set-up replaces the downloader; the first one's monitors go with it.
    manager->Setup();
    Frames(3);
    EXPECT_EQ(manager->IsPackageDownloading(STORY), std::optional<bool>(true));
    EXPECT_EQ(device::AssetPackService::RequestsInFlight(), 6u) << "the first set-up's requests were cancelled";
}

TEST_F(OnDemandManagerTest, FailedBackgroundDownloadRetriesEveryTwoSecondsWhileOnline) {
    InstallPhone([](PhoneScript& s) {
        s.assetPacks.packs[A51].download.finishes = true;
        s.assetPacks.packs[A51].download.error = "NetworkError";
    });
    OnDemandManager* manager = OnDemandManager::Inst();
    // Narrowing the list before Setup keeps the other packs' retrievals out of the count.
    manager->packageNames = {A51};
    manager->Setup();
    Frames(2, 0.25f);  // the request fails at the second frame (t = 0.5)
    EXPECT_EQ(manager->IsPackageDownloading(A51), std::optional<bool>(false));
    EXPECT_EQ(Retrievals().size(), 1u);
    // The failure came at 0.5 s, so the retry is due at 2.5 s. Seven frames of 0.25 reach 2.25 s,
    // and the eighth reaches 2.5 s.
    Frames(7, 0.25f);
    EXPECT_EQ(Retrievals().size(), 1u) << "not before 2 s";
    Frames(1, 0.25f);
    EXPECT_EQ(Retrievals().size(), 2u) << "retried 2 s later (t = 2.5)";
    // The second request also fails two frames after its start, at 3.0 s. Two seconds later is 5.0
    // s, ten frames on from 2.5 s.
    Frames(10, 0.25f);
    EXPECT_EQ(Retrievals().size(), 3u) << "and again 2 s after each failure";
}

TEST_F(OnDemandManagerTest, OfflineBackgroundFailureWaitsForTheNetworkPoll) {
    InstallPhone([](PhoneScript& s) {
        s.assetPacks.network = "none";
        s.assetPacks.packs[A51].download.finishes = true;
        s.assetPacks.packs[A51].download.error = "NetworkError";
    });
    OnDemandManager* manager = OnDemandManager::Inst();
    manager->packageNames = {A51};
    manager->Setup();
    // Six seconds, long enough for more than one retry if the two-second rule applied while
    // offline.
    Frames(60, 0.1f);
    EXPECT_EQ(Retrievals().size(), 1u) << "no retry while offline";
    EXPECT_TRUE(Phone::CallsTo(Ombrix::NativeInterface::ENGINE_SDK_CLASS, "checkNetworkAvailable").empty())
        << "a background download shows no prompt";
    Phone::Edit([](PhoneScript& s) {
        s.assetPacks.network = "carrier";
        s.assetPacks.packs[A51].download.finishes = false;
    });
    // Installing also empties the call log, so the single retrieval counted below is the new one
    // and not the failed one from before.
    Phone::Install(Phone::Script());  // the new download script; the pack is still absent
    // 2.1 seconds, just over the two-second interval of the poll.
    Frames(21, 0.1f);
    EXPECT_EQ(Retrievals().size(), 1u) << "the poll restarted it within 2 s";
    EXPECT_EQ(manager->IsPackageDownloading(A51), std::optional<bool>(true));
}

TEST_F(OnDemandManagerTest, ForegroundFailureOfflineAsksTheNativeNoNetworkPrompt) {
    InstallPhone([](PhoneScript& s) {
        s.assetPacks.network = "none";
        s.assetPacks.packs[A51].download.finishes = true;
        s.assetPacks.packs[A51].download.error = "NetworkError";
    });
    OnDemandManager* manager = OnDemandManager::Inst();
    manager->packageNames = {A51};
    manager->Setup();
    Frames(3, 0.1f);
    // The background failure during set-up has had its turn; clearing the log leaves the calls of
    // the foreground download for the counts below.
    Phone::ClearCalls();
    manager->ForceRedownload(A51, true, false);
    Frames(3, 0.1f);
    EXPECT_EQ(Phone::CallsTo(Ombrix::NativeInterface::ENGINE_SDK_CLASS, "checkNetworkAvailable").size(), 1u);
    // Four seconds, well past the two seconds after which a background failure retries online.
    Frames(40, 0.1f);
    EXPECT_EQ(Retrievals().size(), 1u) << "a foreground failure is not retried";
}

TEST_F(OnDemandManagerTest, ForceRedownloadRestartsOnlyAnAbsentPackInTheForeground) {
    InstallPhone([](PhoneScript& s) { s.assetPacks.packs[STORY].present = true; });
    OnDemandManager* manager = SetUpManager();
    Frames(2);
    Phone::ClearCalls();
    manager->ForceRedownload(STORY, true, false);
    EXPECT_TRUE(Retrievals().empty()) << "present: nothing";

    // These two conditions give the rest its meaning: the pack must already be downloading in the
    // background, otherwise the forced call would merely start it and there would be nothing to
    // cancel.
    ASSERT_EQ(manager->IsPackageDownloading(A51), std::optional<bool>(true));
    ASSERT_TRUE(manager->GetState(A51)->IsBackGroundDownload);
    manager->ForceRedownload(A51, true, false);
    // One cancel and one new retrieval: the running request is replaced, not joined. The pack's
    // state then switches from background to foreground.
    EXPECT_EQ(Phone::CallsTo("com.tallmoor.engine.AssetPackRequest", "attemptCancel").size(), 1u);
    EXPECT_EQ(Retrievals().size(), 1u);
    EXPECT_FALSE(manager->GetState(A51)->IsBackGroundDownload);
    EXPECT_TRUE(manager->GetState(A51)->ShowNotificationOnComplete);
    Frames(5);
    EXPECT_EQ(manager->IsPackageDownloading(A51), std::optional<bool>(true))
        << "the cancelled request does not end the new download";
}

TEST_F(OnDemandManagerTest, ProgressBoxShowsAfterADelayAndFollowsTheDownload) {
    InstallPhone([](PhoneScript& s) {
        // Twelve values at one per frame keep the download going for twelve frames, or 0.24 s.
        // That is long enough for the box to appear and short enough for the test to see it
        // finish.
        s.assetPacks.packs[A51].download.progress = std::vector<float>(12, 0.5f);
        s.assetPacks.packs[A51].download.finishes = true;
    });
    OnDemandManager* manager = SetUpManager();
    // The forced restart begins the script again from its first value. It passes false for the
    // notification, so the flag found set further down comes from showing the box.
    manager->ForceRedownload(A51, false, false);
    manager->ShowDownloadProgress(A51, {});
    // 7 × 0.02 = 0.14 s, just inside the delay. Three more frames reach 0.20 s, which leaves time
    // for the box to load and for the routine to write the real progress.
    Frames(7, 0.02f);
    EXPECT_EQ(Box(), nullptr) << "not within 0.15 s";
    Frames(3, 0.02f);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->txt_desc->text(), "Downloading 50%") << "the routine follows the real progress";
    EXPECT_TRUE(manager->GetState(A51)->ShowNotificationOnComplete) << "showing the box marks the download";
    // Fifteen frames in total, past the twelve scripted ones.
    Frames(5, 0.02f);
    EXPECT_EQ(Box(), nullptr) << "completion closes the box";
    EXPECT_TRUE(ProjectSetting::GAME_LEVEL_A51_100->Value());
    EXPECT_TRUE(log.Contains("The new-mode prompt is not in this build")) << "the completion prompt is asked for";
}

TEST_F(OnDemandManagerTest, ProgressBoxOpensAtTwentyPercentAndItsConfirmLeavesTheDownloadRunning) {
    InstallPhone();
    OnDemandManager* manager = SetUpManager();
    // What the box reads when it lands, before the scripts of that frame run.
    std::vector<std::string> landed;
    // Runs right after the forms' own step and before the scripts update, the one moment at which
    // the opening text can be seen: later in the same frame the routine overwrites it. Just the
    // first text is kept.
    const auto peek = engine::Engine::AddPhaseHook(engine::EnginePhase::BeforeUpdate, engine::HookPriority::Forms + 1,
                                                   "Test.PeekBox", [&] {
                                                       if (Box() && landed.empty())
                                                           landed.push_back(Box()->txt_desc->text());
                                                   });
    manager->ShowDownloadProgress(A51, {});
    // 8 × 0.02 = 0.16 s, just past the 0.15 s delay.
    Frames(8, 0.02f);  // the delay passes; the box is asked for
    ASSERT_EQ(UIFormHelper::GetUIForm<UIFormMsgBoxLogic>(), nullptr) << "still loading";
    Frames(1, 0.02f);
    // The hook refers to a local of this test, so it is removed once the frame it watches is over.
    engine::Engine::RemovePhaseHook(peek);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(landed, (std::vector<std::string>{"Downloading 20%"})) << "the box opens at 20%";
    EXPECT_EQ(Box()->btn_left->GetComponentInChildren<engine::Text>(true)->text(), "OK");
    // The phone reports 0.1, so the text drops from the opening 20% to the real 10% within the
    // same frame.
    EXPECT_EQ(Box()->txt_desc->text(), "Downloading 10%");
    TakeAnalytics();
    // Confirming closes the box and ends its progress routine. The download belongs to the manager
    // and is still running afterwards.
    Box()->btn_left->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_FALSE(manager->GetState(A51)->ProgressCoroutine.Valid());
    EXPECT_EQ(manager->IsPackageDownloading(A51), std::optional<bool>(true));
    const auto sent = device::Sdk::TrackedEvents();
    bool tapped = false;
    // The click need not be the last event sent, so the whole list is searched.
    for (const auto& e : sent)
        tapped |= e.key == "button_click" && e.parameters.find("下载进度弹窗_点击确定") != std::string::npos;
    EXPECT_TRUE(tapped);
}

TEST_F(OnDemandManagerTest, QuickDownloadShowsNoBox) {
    InstallPhone([](PhoneScript& s) {
        s.assetPacks.packs[A51].download.progress = {0.5f};
        s.assetPacks.packs[A51].download.finishes = true;
    });
    OnDemandManager* manager = SetUpManager();
    manager->ShowDownloadProgress(A51, {});
    // 0.4 seconds, well past the delay. The single scripted value means the download ended before
    // the box was due, which cancels it.
    Frames(20, 0.02f);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(UIFormHelper::GetUIForm<UIFormMsgBoxLogic>(), nullptr);
    EXPECT_FALSE(log.Contains("The new-mode prompt")) << "nobody waited, nothing to offer";
}

TEST_F(OnDemandManagerTest, CompletionClosesWhateverMessageBoxIsOpenAndPreloadsTheMode) {
    InstallPhone([](PhoneScript& s) {
        s.assetPacks.packs[STORY].download.progress = {0.5f, 0.5f, 0.5f};
        s.assetPacks.packs[STORY].download.finishes = true;
    });
    // Above the 5 that the story pack needs, so Setup starts it in the background.
    Tallmoor::PlayerPrefs::GAME_LEVEL_PROGRESS->Value(6);
    SetUpManager();
    // Opened by the test and unrelated to any download. The story pack's completion still closes
    // it, since the manager looks for the box by its type.
    UIFormHelper::OpenUIForm<UIFormMsgBoxLogic>(UIFormMsgBoxLogic::Args{std::string("another box")});
    Frames(1);
    ASSERT_NE(Box(), nullptr);
    // Five frames outlast the three scripted values. The other packs hang by default, so this
    // completion is the story pack's.
    Frames(5);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(ProjectSetting::STORY_LEVEL_PET->Value());
    EXPECT_TRUE(log.Contains("Tallmoor.StoryLevelManager is not in this build; its preload is skipped"));
    EXPECT_FALSE(log.Contains("The new-mode prompt")) << "a background download offers no prompt";
}

}  // namespace on_demand_test
