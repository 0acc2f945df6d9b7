/*
 * Owns the main-line level list and takes a level from start to exit. Initialization reads the
 * list and Setup, which must follow it, numbers the entries; StartLevel then loads one and opens
 * the play screen, and Pass or Skip records progress. Display numbers are positions counted from
 * 1, and progress is compared with them. curData is the entry started last, preData the one
 * preloaded, and hosted_ the template given to the screen. A hosted template is not unloaded on
 * release but parked in retired_ until the screen has another or has exited.
 */
#include "game/Scripts/Game/Level/GameLevelManager.h"

#include <algorithm>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeBuilder.h"
#include "framework/localization/Localization.h"
#include "framework/ui/UI.h"
#include "game/Scripts/Ad/AdManager.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Game/Level/ILevelScreen.h"
#include "game/Scripts/OnDemand/OnDemandManager.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/SingleManager/AudioManager.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormMessageLogic.h"
#include "game/tools/Logger.h"
#include "game/tools/NativeEventHandler.h"
#include "game/tools/Serialization.h"

namespace Tallmoor {

ENGINE_REGISTER(GameLevelManager, "Tallmoor.GameLevelManager")

namespace {

// Display numbers of the levels whose pass or skip starts a pack download.
constexpr int STORY_PACK_LEVEL = 5;
constexpr int DIFFERENCE_PACK_LEVEL = 20;

std::string Decimal(int value) { return std::to_string(value); }

}  // namespace

void GameLevelManager::Bind(engine::TypeBuilder<GameLevelManager>& b) {
    b.Field("passAudio", &GameLevelManager::passAudio);
}

IGameLevelScreen* GameLevelManager::Screen() { return ILevelScreen::Open<IGameLevelScreen>(); }

void GameLevelManager::Initialization() {
    MonoSingle<GameLevelManager>::Initialization();
    levelList.clear();
    auto* list = engine::AssetDatabase::Load<engine::TextAsset>(LIST_ASSET);
    if (!list) {
        Logger::Error("[GameLevelManager] the level list is missing", LIST_ASSET);
        return;
    }
    std::vector<GameLevelData> entries;
    // A list that is missing or does not parse leaves levelList empty, and every start by number
    // then returns false.
    if (!Serialization::TryFromJson(list->text(), entries, LIST_ASSET)) return;
    levelList.reserve(entries.size());
    // LoadPrefab throws for an entry that no shared pointer owns.
    for (GameLevelData& entry : entries) levelList.push_back(std::make_shared<GameLevelData>(std::move(entry)));
}

void GameLevelManager::Setup() {
    const NativeEventHandler* native = NativeEventHandler::Inst();
    // Without a native handler nothing is known about the gyroscope, and the levels that need one
    // stay.
    if (native && !native->HasGyro()) {
        std::erase_if(levelList, [](const std::shared_ptr<GameLevelData>& data) { return data->UseGyro(); });
    }
    // Numbered after the removal, so there are no gaps: if the second of three levels is dropped,
    // the third is shown as 2 and keeps its origin number.
    for (std::size_t i = 0; i < levelList.size(); ++i) levelList[i]->DisplayIndex(static_cast<std::int32_t>(i + 1));
}

void GameLevelManager::Preload(LevelCallback callback, int priority) {
    const GameLevel* current = CurrentLevel();
    const int n = current ? current->index : PlayerPrefs::GAME_LEVEL_PROGRESS->Value();
    // A number counted from 1, used as a position counted from 0, points at the following level:
    // while level 3 is played, levelList[3] is level 4. Progress 3 with no current level gives
    // level 4 too. Negative values become 0 before the unsigned cast.
    const std::size_t i = static_cast<std::size_t>(std::max(n, 0));
    if (i < levelList.size()) {
        preData = levelList[i];
        preData->LoadPrefab(std::move(callback), priority);
    } else if (callback) {
        // Past the last level nothing is loaded, but the caller still gets its answer.
        callback(nullptr);
    }
}

bool GameLevelManager::StartLevel(int index) {
    // Level 1 is position 0; number 0 gives -1, which is refused before the unsigned cast.
    const int position = index - 1;
    if (position < 0 || static_cast<std::size_t>(position) >= levelList.size()) return false;
    StartLevel(levelList[static_cast<std::size_t>(position)]);
    return true;
}

void GameLevelManager::StartLevel(const std::string& key) {
    const auto found = std::find_if(levelList.begin(), levelList.end(),
                                    [&](const std::shared_ptr<GameLevelData>& data) { return data->Name() == key; });
    if (found == levelList.end()) {
        Logger::Warn(NO_SUCH_NAME, key);
        return;
    }
    StartLevel(*found);
}

void GameLevelManager::StartLevel(std::shared_ptr<GameLevelData> levelData) {
    if (!levelData) {
        Logger::Warn(START_FAILED);
        return;
    }
    // Must run before curData changes, since it releases the entry held there. Restarting the
    // current level therefore takes the template away from its entry and loads it anew.
    UnloadCurAsset();
    curData = levelData;
    // A level that was preloaded starts within this call.
    if (GameLevel* loaded = levelData->Prefab()) {
        StartLevel(loaded);
        return;
    }
    engine::Ref<GameLevelManager> self(this);
    // Weak because the entry itself stores this callback while it waits; a shared pointer would
    // make the entry own itself.
    std::weak_ptr<GameLevelData> started = levelData;
    levelData->LoadPrefab(
        [self, started](GameLevel* gameLevel) {
            GameLevelManager* manager = self.Get();
            // A later start or an exit while this one loaded has the last word.
            if (!manager || manager->curData != started.lock()) return;
            manager->StartLevel(gameLevel);
        },
        START_PRIORITY);
}

void GameLevelManager::StartLevel(GameLevel* gameLevel) {
    // A destroyed template reads as none.
    if (!engine::Ref<GameLevel>(gameLevel)) {
        Logger::Warn(START_FAILED);
        return;
    }
    currentGameLevel = engine::Ref<GameLevel>(gameLevel);
    Track::Inst()->Event("level_start", Track::TextMap{{"type", "game"}, {"level", Decimal(gameLevel->index)}});
    OpenScreen(gameLevel);
    // currentGameLevel is already the new level, so this preloads the one after it.
    Preload(nullptr, 0);
}

bool GameLevelManager::StartNextLevel() {
    const GameLevel* current = CurrentLevel();
    if (!current) return false;
    if (StartLevel(current->index + 1)) return true;
    // Reached when the next number lies past the end of the list; the screen is then opened
    // without a level.
    UIFormHelper::OpenUIForm<UIFormMessageLogic>(framework::Localization::GetString("Message.PassAllLevel"));
    OpenScreen(nullptr);
    return false;
}

// Progress 7 starts level 8; with every level passed the number is out of range and the result is
// false.
bool GameLevelManager::StartLastProgressLevel() { return StartLevel(PlayerPrefs::GAME_LEVEL_PROGRESS->Value() + 1); }

std::int32_t GameLevelManager::GetOriginIndex(int index) const {
    const int position = index - 1;
    // -1 tells the caller that the number is not in the list.
    if (position < 0 || static_cast<std::size_t>(position) >= levelList.size()) return -1;
    return levelList[static_cast<std::size_t>(position)]->OriginIndex();
}

void GameLevelManager::ExitLevel() {
    if (!CurrentLevel()) return;
    engine::Ref<GameLevelManager> self(this);
    // The exit finishes in the callback, whatever result it brings, and is dropped if the manager
    // is gone by then.
    AdManager::Inst()->ShowInterstitial(EXIT_AD_POSITION,
                                        [self](bool) {
                                            if (GameLevelManager* manager = self.Get()) manager->FinishExit();
                                        },
                                        false, false, {"level_ignore"});
}

void GameLevelManager::FinishExit() {
    // Released while hosted_ is still set, so the template on the screen is parked instead of
    // destroyed under it. It goes in ReleaseRetired, after the screen was told to exit.
    UnloadCurAsset();
    UnloadPreAsset();
    currentGameLevel.Reset();
    if (IGameLevelScreen* screen = Screen()) screen->Exit();
    // A screen still loading holds the template as its argument: keep it until the next
    // start gives the screen another.
    if (framework::UI::IsLoadingUIForm(UIFormHelper::GetUIFormAssetName(GAME_LEVEL_FORM))) return;
    hosted_.Reset();
    ReleaseRetired();
}

void GameLevelManager::Pass() {
    const GameLevel* current = CurrentLevel();
    if (!current) return;
    // Reported for every pass, replays included; RecordProgress sorts out the first ones.
    Track::Inst()->Event("level_end", Track::TextMap{{"type", "game"}, {"level", Decimal(current->index)}});
    if (passAudio) {
        if (AudioManager* audio = AudioManager::Inst()) audio->PlayEffect(passAudio);
    }
    if (IGameLevelScreen* screen = Screen()) screen->Pass();
    RecordProgress();
    PreDownLode();
}

void GameLevelManager::RecordProgress() {
    const GameLevel* current = CurrentLevel();
    if (!current) return;
    const int index = current->index;
    // Progress never falls: with 7 stored, passing level 5 again ends here and reports nothing
    // below. Passing level 9 stores 9, even if 8 was not passed.
    if (PlayerPrefs::GAME_LEVEL_PROGRESS->Value() >= index) return;
    PlayerPrefs::GAME_LEVEL_PROGRESS->Value(index);
    Track* track = Track::Inst();
    track->Event("pass_level", {Decimal(index)});
    // For level 4 these are unlock_game_5 and pass_game_4.
    track->AdjustEvent("unlock_game_" + Decimal(index + 1));
    track->AdjustEvent("pass_game_" + Decimal(index));
    const int count = PlayerPrefs::ALL_LEVEL_FIRST_PASS_COUNT->Value() + 1;
    PlayerPrefs::ALL_LEVEL_FIRST_PASS_COUNT->Value(count);
    track->AdjustEvent("pass_all_level_" + Decimal(count));
    const std::vector<std::int32_t>& milestones = ProjectSetting::TRACK_LEVEL->Value();
    if (std::find(milestones.begin(), milestones.end(), index) != milestones.end()) {
        track->NoParameterEvent("pass_level_" + Decimal(index));
    }
    // Numbers run from 1 to the list size, so equality means the last level of the list as Setup
    // left it.
    if (static_cast<std::size_t>(index) == levelList.size()) {
        track->NoParameterEvent("pass_level_end_" + Decimal(index));
        track->AdjustEvent("pass_game_last");
    }
}

void GameLevelManager::PreDownLode() {
    const GameLevel* current = CurrentLevel();
    if (!current) return;
    const SettingNodeBase* pack = nullptr;
    if (current->index == STORY_PACK_LEVEL) pack = &*ProjectSetting::STORY_LEVEL_PET;
    if (current->index == DIFFERENCE_PACK_LEVEL) pack = &*ProjectSetting::DIFFERENCE_LEVEL;
    if (!pack) return;
    // The pack is named by the setting's key, not by its value.
    if (OnDemandManager* packs = OnDemandManager::Inst()) packs->StartDownload(pack->originalKey, false, true, false);
}

void GameLevelManager::Skip() {
    const GameLevel* current = CurrentLevel();
    if (!current) return;
    // A level at or below the stored progress is not listed as skipped, and a name is listed once.
    if (PlayerPrefs::GAME_LEVEL_PROGRESS->Value() < current->index) {
        std::vector<std::string>& skips = PlayerPrefs::GAME_LEVEL_SKIPS->Value();
        const std::string& name = current->gameObject()->name();
        if (std::find(skips.begin(), skips.end(), name) == skips.end()) {
            skips.push_back(name);
            // The list was changed in place through a reference, so it is saved explicitly.
            PlayerPrefs::GAME_LEVEL_SKIPS->Save();
        }
    }
    // Progress first: the pack downloads of levels 5 and 20 wait for that progress, so a
    // first skip of those levels would otherwise start nothing.
    RecordProgress();
    PreDownLode();
    if (IGameLevelScreen* screen = Screen()) screen->Skip();
}

void GameLevelManager::UnloadLevelResources(std::int32_t originIndex) {
    const auto found =
        std::find_if(levelList.begin(), levelList.end(),
                     [&](const std::shared_ptr<GameLevelData>& data) { return data->OriginIndex() == originIndex; });
    if (found != levelList.end()) Release(**found);
}

void GameLevelManager::ShowNotification(std::function<void()> goToNo) {
    // A new request replaces the waiting one, so the earlier goToNo is not run.
    if (notificatCoroutine.IsRunning()) StopCoroutine(notificatCoroutine);
    notificatCoroutine = StartCoroutine(NotificationRoutine(std::move(goToNo)));
}

engine::Routine GameLevelManager::NotificationRoutine(std::function<void()> goToNo) {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(notificatTime);
    co_await engine::WaitForEndOfFrame();
    // Cleared before the call, because goToNo may ask for another notification, which would
    // otherwise stop this routine while it is still running.
    notificatCoroutine = engine::Coroutine();
    if (goToNo) goToNo();
}

void GameLevelManager::UnloadCurAsset() {
    if (curData) Release(*curData);
    curData.reset();
}

void GameLevelManager::UnloadPreAsset() {
    if (preData) Release(*preData);
    preData.reset();
}

void GameLevelManager::Release(GameLevelData& data) {
    const GameLevel* level = data.Prefab();
    // The null test is needed: after an exit hosted_ is empty as well, and an entry without a
    // template would compare equal to it.
    if (level && level == hosted_.Get()) {
        // The entry now reads as not loaded, so its next start loads a fresh template while the
        // parked one stays with the screen.
        retired_.push_back(data.TakeLoaded());
        return;
    }
    // Does nothing for an entry without a loaded template, so curData and preData may be the same
    // entry.
    data.UnloadAsset();
}

void GameLevelManager::ReleaseRetired() {
    // Taken out first, so retired_ is already empty while the templates are destroyed.
    std::vector<GameLevelData::Loaded> going = std::exchange(retired_, {});
    for (GameLevelData::Loaded& loaded : going) loaded.Release();
}

void GameLevelManager::OpenScreen(GameLevel* gameLevel) {
    hosted_ = engine::Ref<GameLevel>(gameLevel);
    // No level is passed as an empty any, not as one that holds a null pointer.
    UIFormHelper::OpenUIForm(GAME_LEVEL_FORM, gameLevel ? std::any(gameLevel) : std::any());
    // The parked templates go after the screen was given its new argument; earlier, it could still
    // be using one of them.
    ReleaseRetired();
}

}  // namespace Tallmoor
