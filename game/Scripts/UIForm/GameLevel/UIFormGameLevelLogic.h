#pragma once
// The main-line play screen ("UIForm_GameLevel"). One instance hosts level after level: the
// level manager opens it with a template (a GameLevel*) and refocuses it with the next one;
// it instantiates the template, slides the new instance in while the old one slides out,
// counts wrong attempts, decides the rating prompt after a pass, runs the road from the next
// button to the next level, sells hints, and shows the all-passed page when opened without
// a level. Shared behaviour with the story screen lives in UIFormLevelScreenLogic.
#include <optional>
#include <string>
#include <vector>

#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/Scripts/Game/Level/GameLevelErrorContainsEvent.h"
#include "game/Scripts/Game/Level/ILevelScreen.h"
#include "game/Scripts/UIForm/GameLevel/UIFormLevelScreenLogic.h"

namespace Tallmoor {

// The rating prompt's schedule, from the online parameter "EvaluationControl".
struct EvaluationControlData {
    int beginLevel = 5;
    int levelInterval = 10;
};

class UIFormGameLevelLogic : public UIFormLevelScreenLogic, public IGameLevelScreen {
    ENGINE_OBJECT(UIFormGameLevelLogic, UIFormLevelScreenLogic)
public:
    using TipsNode = UIFormLevelScreenLogic::TipsNode;
    using TipsText = UIFormLevelScreenLogic::TipsText;

    static constexpr const char* IGNORE_CHECK = "level_ignore";
    static constexpr const char* RESET_AD_POSITION = "插屏 主线关卡点击重置";
    static constexpr const char* NEXT_AD_POSITION = "插屏 关卡通关后点击下一关";
    static constexpr const char* FEEDBACK_ADDRESS = "feedback@tallmoor.games";

    // Authored, main line only.
    engine::Ref<engine::Button> btn_story;
    engine::Ref<engine::Button> btn_elimination;
    engine::Ref<engine::Animation> tipsGestureAnim;

    // Run time.
    engine::Ref<GameLevel> gameLevelTemplate;
    engine::Ref<GameLevel> gameLevel;
    bool userThisTimeEvaluation = false;

    // ---- Level screen operations ----------------------------------------------------------
    void ShowYes(engine::Vector2 position) override { UIFormLevelScreenLogic::ShowYes(position); }
    void ShowNo(engine::Vector2 position) override { UIFormLevelScreenLogic::ShowNo(position); }
    void ShowTips(const std::vector<ContainsNode::TipsData>& tips) override { UIFormLevelScreenLogic::ShowTips(tips); }
    void HideTips() override { UIFormLevelScreenLogic::HideTips(); }
    void SyncDescHeight(engine::RectTransform* rect) override { UIFormLevelScreenLogic::SyncDescHeight(rect); }
    void ShowNextButton() override;
    void Revert() override;
    void Pass() override;
    void Skip() override;
    void Exit() override;
    engine::Button* TipsButton() const override { return btn_tips.Get(); }
    LocalizationText* LevelDescText() const override { return txt_levelDesc.Get(); }

    void On(GameLevelErrorContainsEvent& e);
    void DeclareHandlers(EventHandlers& handlers) override;

    // ---- Rating and prompts ---------------------------------------------------------------
    // Reads "EvaluationControl" at every call; text that is not a JSON object gives the
    // defaults (with one warning), a missing or non-integer key keeps its default.
    static EvaluationControlData GetEvaluationControlData();
    static EvaluationControlData ParseEvaluationControl(const std::string& text);
    // Whether the pass of display index `index` with progress `progress` asks for a rating.
    static bool ShouldPromptEvaluation(int index, int progress, const EvaluationControlData& data);
    // The schedule alone, without what the player has rated already.
    static bool EvaluationDue(int index, int progress, const EvaluationControlData& data);
    // The daily challenge is fail-locked; lines that are not integers are skipped.
    static bool EliminationFailLocked();

    // ---- Buttons --------------------------------------------------------------------------
    void OnTipsClick();
    void OnResetClick();
    void OnSkipClick();
    void OnShareClick();
    // The road from the next button to the next level.
    void OnNextClick();
    void Next();
    void VideoResult(const std::string& kind) override;

    static void Bind(engine::TypeBuilder<UIFormGameLevelLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnCover() override;
    void OnReveal() override;

    engine::GameObject* HostedObject() const override;
    bool HostedInTips() const override { return gameLevel && gameLevel->tips; }
    void SetHostedTips(bool value) override {
        if (gameLevel) gameLevel->tips = value;
    }

private:
    engine::Routine Tips();
    void SetGlobalArgs() const;
    void ScheduleModePrompts();
    void MoveToLast();
    void DestroyHosted();
    static void StartElimination();
    // The display index of the level most recently hosted, for "level_ignore".
    int lastHostedIndex_ = 0;
};

}  // namespace Tallmoor
