#pragma once
// The one manager of the main line: reads the level list, drops the gyroscope levels on
// devices without one and numbers the rest, loads templates ahead, starts a level by display
// number, name, entry or template on the play screen ("UIForm_GameLevel"), moves on to the
// next level, leaves the main line, records first passes and skips with their analytics, and
// starts the background downloads of the story and spot-the-difference packs.
//
//   GameLevelManager::Inst()->StartLevel(1);          // display number
//   GameLevelManager::Inst()->StartNextLevel();       // false: all passed
//
// The play screen is opened with the template (a GameLevel*) as its argument, or with no
// argument for its all-passed page. A template the screen still hosts is never released
// under it: it is kept until the screen is given another one or the main line is left. A
// start whose template is still loading is dropped when another start or an exit comes first.
// "No current level" means none or a destroyed one. Main thread only.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/routine/Routine.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/Scripts/Game/Level/GameLevelData.h"
#include "game/tools/MonoSingle.h"

namespace Tallmoor {

class IGameLevelScreen;

class GameLevelManager : public MonoSingle<GameLevelManager> {
    ENGINE_OBJECT(GameLevelManager, MonoSingle<GameLevelManager>)
public:
    using LevelCallback = GameLevelData::LevelCallback;

    // The list file of the built-in resources.
    static constexpr const char* LIST_ASSET = "Assets/Resources/GameLevelDataList.json";
    static constexpr const char* GAME_LEVEL_FORM = "UIForm_GameLevel";
    static constexpr int START_PRIORITY = 233;
    static constexpr const char* START_FAILED = "开始关卡失败-关卡不存在";
    static constexpr const char* NO_SUCH_NAME = "不存在该关卡名: ";
    static constexpr const char* EXIT_AD_POSITION = "插屏 点击退出主线模式";

    // Set on the manager in the scene; none plays no pass sound.
    engine::Ref<engine::AudioClip> passAudio;
    // The main line in play order; the start-up reordering may reorder it before Setup.
    std::vector<std::shared_ptr<GameLevelData>> levelList;
    // The template of the level being played (not the instance on the screen).
    engine::Ref<GameLevel> currentGameLevel;
    // The wait of ShowNotification, in seconds of game time; set by the notification form.
    float notificatTime = 0;
    engine::Coroutine notificatCoroutine;
    std::shared_ptr<GameLevelData> curData;
    std::shared_ptr<GameLevelData> preData;

    // Gyroscope filter and numbering (display numbers 1..n in list order).
    void Setup() override;
    // Loads the level after the current one (or after the progress); past the end the
    // callback gets none at once.
    void Preload(LevelCallback callback, int priority);

    // False for a number out of range.
    bool StartLevel(int index);
    void StartLevel(const std::string& key);
    void StartLevel(const char* key) { StartLevel(std::string(key)); }
    void StartLevel(std::shared_ptr<GameLevelData> levelData);
    void StartLevel(GameLevel* gameLevel);
    // False when there is no current level, or after the last one (toast and all-passed page).
    bool StartNextLevel();
    bool StartLastProgressLevel();
    // -1 out of range.
    std::int32_t GetOriginIndex(int index) const;

    void ExitLevel();
    // Once per pass, from the level root. Virtual so that the level tests can stand a
    // recorder in for the manager.
    virtual void Pass();
    // After the skip popup took its bulbs.
    void Skip();
    void RecordProgress();
    void UnloadLevelResources(std::int32_t originIndex);
    // Runs `goToNo` after the notification wait; a newer call drops the pending one.
    void ShowNotification(std::function<void()> goToNo);

    // The current template, none when there is none or it was destroyed.
    GameLevel* CurrentLevel() const { return currentGameLevel.Get(); }

    static void Bind(engine::TypeBuilder<GameLevelManager>& b);

protected:
    void Initialization() override;

private:
    void PreDownLode();
    // What ExitLevel does once the interstitial has answered.
    void FinishExit();
    void UnloadCurAsset();
    void UnloadPreAsset();
    // Releases the entry's template, or keeps it aside while the screen hosts it.
    void Release(GameLevelData& data);
    void ReleaseRetired();
    // Opens or refocuses the play screen; then the templates kept aside for it go.
    void OpenScreen(GameLevel* gameLevel);
    static IGameLevelScreen* Screen();
    engine::Routine NotificationRoutine(std::function<void()> goToNo);

    // The template last given to the play screen.
    engine::Ref<GameLevel> hosted_;
    std::vector<GameLevelData::Loaded> retired_;
};

}  // namespace Tallmoor
