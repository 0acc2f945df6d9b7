#pragma once
// A fresh world with the form groups, a recording main-line play screen (tests/fixtures/
// levels) and a recording main-line manager that only notes passes. Everything the root does
// lands in one journal, in order: the template's own events ("met a", "start a",
// "passEvent"), bus events ("finish:a", "error:x"), screen calls ("ShowYes(10,20)",
// "ShowTips(5,7)") and "Manager.Pass".
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Template.h"
#include "engine/ui/widgets/Button.h"
#include "game/Scripts/AppFramework/Localization/LocalizationText.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/Scripts/Game/Level/GameLevelManager.h"
#include "game/Scripts/Game/Level/ILevelScreen.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"
#include "tests/support/PhoneTest.h"

namespace level_test {

using Lines = std::vector<std::string>;

Lines& Journal();
inline Lines TakeJournal() { return std::exchange(Journal(), {}); }
// Shortest text of a float: "10", "0.5".
std::string Num(float value);

// Lets the template's events write to the journal.
class LevelJournal : public engine::Component {
    ENGINE_OBJECT(LevelJournal, engine::Component)
public:
    void Note(const std::string& line) { Journal().push_back(line); }
    static void Bind(engine::TypeBuilder<LevelJournal>& b) { b.Method("Note", &LevelJournal::Note); }
};

class LevelScreenProbe : public Tallmoor::UIFormBaseLogic, public Tallmoor::IGameLevelScreen {
    ENGINE_OBJECT(LevelScreenProbe, Tallmoor::UIFormBaseLogic)
public:
    engine::Ref<engine::Button> btn_tips;
    engine::Ref<Tallmoor::LocalizationText> txt_levelDesc;
    engine::Ref<engine::Transform> levelContainer;

    void ShowYes(engine::Vector2 p) override { Note("ShowYes(" + Num(p.x) + "," + Num(p.y) + ")"); }
    void ShowNo(engine::Vector2 p) override { Note("ShowNo(" + Num(p.x) + "," + Num(p.y) + ")"); }
    void ShowTips(const std::vector<Tallmoor::ContainsNode::TipsData>& tips) override;
    void HideTips() override { Note("HideTips"); }
    void ShowNextButton() override { Note("ShowNextButton"); }
    void Revert() override { Note("Revert"); }
    void SyncDescHeight(engine::RectTransform* rect) override;
    void Pass() override { Note("Screen.Pass"); }
    void Skip() override { Note("Screen.Skip"); }
    void Exit() override { Note("Screen.Exit"); }
    engine::Button* TipsButton() const override { return btn_tips.Get(); }
    Tallmoor::LocalizationText* LevelDescText() const override { return txt_levelDesc.Get(); }

    static void Bind(engine::TypeBuilder<LevelScreenProbe>& b);

protected:
    const Tallmoor::UIFormInfo& FormInfo() const override;

private:
    static void Note(std::string line) { Journal().push_back(std::move(line)); }
};

class PassRecorder : public Tallmoor::GameLevelManager {
    ENGINE_OBJECT(PassRecorder, Tallmoor::GameLevelManager)
public:
    void Pass() override { Journal().push_back("Manager.Pass"); }
};

class LevelFixture : public testing_support::PhoneTest {
public:
    static std::filesystem::path FixtureDir() {
        return std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/levels";
    }

    // Opens the main-line play screen and lets its load land.
    LevelScreenProbe* OpenScreen();
    static LevelScreenProbe* Screen();
    // The template of a fixture file, built once under an inactive holder, as a loaded
    // template waits to be copied.
    Tallmoor::GameLevel* LoadTemplate(const std::string& file);
    // A copy of the template as the play screen makes it: under its level container when
    // the screen is open, else as a scene root; one frame later (start steps done), with
    // the journal emptied.
    Tallmoor::GameLevel* Live(Tallmoor::GameLevel* levelTemplate);
    // Seconds of game time, in one frame.
    void Step(float seconds) { Frames(1, seconds); }

protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace level_test
