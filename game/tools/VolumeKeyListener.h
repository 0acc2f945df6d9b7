#pragma once
// Turns changes of the music volume into the key events "VOLUME_UP" and "VOLUME_DOWN" on
// the studio bus. The volume is polled once a second of game time, so one event is raised
// per poll however far the volume moved, and none while game time stands still.
#include <functional>

#include "engine/routine/Routine.h"
#include "game/tools/MonoSingle.h"
#include "game/tools/NativeKeyDownEvent.h"

namespace Tallmoor {

class VolumeKeyListener : public MonoSingle<VolumeKeyListener> {
    ENGINE_OBJECT(VolumeKeyListener, MonoSingle<VolumeKeyListener>)
protected:
    // Reads the volume and starts the poll; a failing platform call leaves it unstarted.
    void Initialization() override;

private:
    // Ends with the component, or at the first failing platform call.
    engine::Routine VolumeCheck();
    void RaiseKey(const char* keyName);

    float lastVolume = 0;
    std::function<void()> volumeAddFun;
    std::function<void()> volumeSubFun;
    NativeKeyDownEvent keyDownEvent;
};

}  // namespace Tallmoor
