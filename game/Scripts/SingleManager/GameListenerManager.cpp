#include "game/Scripts/SingleManager/GameListenerManager.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/SingleManager/AudioManager.h"
#include "game/Scripts/UIForm/UIFormExitSureLogic.h"

namespace Tallmoor {

ENGINE_REGISTER(GameListenerManager, "Tallmoor.GameListenerManager")

namespace {

// The first finger or the left button down in this frame, anywhere on the screen. A
// finger that joins one already down is no new press.
bool PrimaryPointerDown() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    const auto& touches = engine::Input::touches();
    return !touches.empty() && touches.front().phase == engine::TouchPhase::Began;
}

}  // namespace

void GameListenerManager::PanelClose() { isPanelShow = false; }

void GameListenerManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Back) && !isPanelShow) {
        isPanelShow = true;
        UIFormHelper::OpenUIForm<UIFormExitSureLogic>();
    }
    // Never creates the audio manager: the splash, before it exists, is silent.
    if (AudioManager::HasInstance() && PrimaryPointerDown()) {
        if (AudioManager* audio = AudioManager::SafeInst()) audio->PlayEffect(audio->clickMusic);
    }
}

}  // namespace Tallmoor
