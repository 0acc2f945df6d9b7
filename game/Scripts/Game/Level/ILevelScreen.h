#pragma once
// What the level roots and managers call on the play screen that hosts a level. Both play
// screens implement it: the main-line one as an IGameLevelScreen, the story one as an
// IStoryLevelScreen, so a root finds its own screen even while the other one is loaded.
//
//   if (auto* screen = ILevelScreen::Open<IGameLevelScreen>()) screen->ShowNo(position);
//
// Callers skip the call when no such screen is open. Main thread only.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Game/Level/ContainsNode.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Tallmoor {

class LocalizationText;

class ILevelScreen {
public:
    virtual ~ILevelScreen() = default;

    // The tick or the cross mark plays at `position` (local coordinates of the marks'
    // parent); the zero point means the pointer's position.
    virtual void ShowYes(engine::Vector2 position) = 0;
    virtual void ShowNo(engine::Vector2 position) = 0;
    // The hint views of these hints start; HideTips stops and removes every one.
    virtual void ShowTips(const std::vector<ContainsNode::TipsData>& tips) = 0;
    virtual void HideTips() = 0;
    // The pass bar with the next button appears and the passed level stops taking input.
    virtual void ShowNextButton() = 0;
    // The hosted instance is destroyed and the template instantiated again, keeping hint mode.
    virtual void Revert() = 0;
    // `rect` is made to span the description text's height.
    virtual void SyncDescHeight(engine::RectTransform* rect) = 0;
    // From the manager: its pass step (after "level_end" and the pass sound, before progress
    // is recorded), its skip step (after the skip is recorded), its exit step (after the
    // level has been released).
    virtual void Pass() = 0;
    virtual void Skip() = 0;
    virtual void Exit() = 0;

    // The two widgets the roots reach directly: `btn_tips` (the hint button) and
    // `txt_levelDesc` (the level description); nullptr when not set.
    virtual engine::Button* TipsButton() const = 0;
    virtual LocalizationText* LevelDescText() const = 0;

    // The first open form whose logic is a Screen; nullptr when none is open.
    template <class Screen>
    static Screen* Open() {
        return UIFormHelper::GetUIFormLogic<Screen>();
    }
    // The Screen among the parents of `component` (the screen that hosts a level instance);
    // nullptr when there is none.
    template <class Screen>
    static Screen* Host(const engine::Component& component) {
        return component.GetComponentInParent<Screen>(true);
    }
};

// The main-line play screen (UIFormGameLevelLogic).
class IGameLevelScreen : public ILevelScreen {};

// The story play screen (UIFormStoryLevelLogic).
class IStoryLevelScreen : public ILevelScreen {};

}  // namespace Tallmoor
