/*
 * Polls the platform's volume in a coroutine and turns the direction of a change between two
 * readings into a key event.
 */
#include "game/tools/VolumeKeyListener.h"

#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Util/NativeCaller.h"
#include "game/tools/EventManager.h"

namespace Tallmoor {

ENGINE_REGISTER(VolumeKeyListener, "Tallmoor.VolumeKeyListener")

void VolumeKeyListener::Initialization() {
    MonoSingle::Initialization();
    lastVolume = NativeCaller::GetVolume();
    StartCoroutine(VolumeCheck());
    // The routine's first step only waits, so these are in place before it needs them.
    volumeAddFun = [this] { RaiseKey("VOLUME_UP"); };
    volumeSubFun = [this] { RaiseKey("VOLUME_DOWN"); };
}

engine::Routine VolumeKeyListener::VolumeCheck() {
    while (true) {
        co_await engine::WaitForSeconds(1);
        const float volume = NativeCaller::GetVolume();
        // The comparison is exact, so the smallest step counts; a rise from 5 to 8 between two
        // polls is one VOLUME_UP.
        if (volume == lastVolume) continue;
        if (volume > lastVolume) {
            volumeAddFun();
        } else {
            volumeSubFun();
        }
        // Moved on after the event, so the same change is not reported at the next poll.
        lastVolume = volume;
    }
}

void VolumeKeyListener::RaiseKey(const char* keyName) {
    keyDownEvent.keyName = keyName;
    EventManager::Inst()->Call(keyDownEvent);
}

}  // namespace Tallmoor
