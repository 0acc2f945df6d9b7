#pragma once
// Global keys: the device's back key opens the exit confirmation (once, until it is
// closed again), and any press on the screen plays the click sound.
#include "game/tools/MonoSingle.h"

namespace Tallmoor {

class GameListenerManager : public MonoSingle<GameListenerManager> {
    ENGINE_OBJECT(GameListenerManager, MonoSingle<GameListenerManager>)
public:
    // The exit confirmation was opened by the back key and has not closed since.
    bool isPanelShow = false;

    // Re-arms the back key; the exit confirmation calls it whenever it closes.
    void PanelClose();

protected:
    void Update() override;
};

}  // namespace Tallmoor
