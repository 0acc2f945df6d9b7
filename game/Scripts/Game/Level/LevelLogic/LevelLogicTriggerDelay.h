#pragma once
// Raises its event a number of seconds of game time after a trigger. Two policies decide
// what a trigger does while a delay is pending: cancel the pending one, start none, both
// or neither (then the delays run side by side).
//
// A delay is pending exactly while the handle is set. Running out raises the event and
// then clears the handle, whichever routine it points at. A routine that dies with its
// object (deactivated or destroyed) clears the handle too when it is the one the handle
// points at, so a timer on an object that was hidden takes triggers again. The one way the
// handle stays set without a live routine is a cancel under both policies: that latch
// holds until Stop.
#include <cstdint>

#include "engine/events/InspectorEvent.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicTriggerDelay : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicTriggerDelay, LevelLogicBase)
public:
    // The delay of Trigger(), in seconds of game time.
    float time = 0;
    engine::InspectorEvent<> delayEvent;
    // A trigger while a delay is pending cancels the pending delay.
    bool repeatedCancelLast = false;
    // A trigger while a delay is pending starts no new delay.
    bool repeatedCancelThis = false;

    void Trigger();
    // Gated on being live; resumes at the first frame at which `seconds` of game time have
    // passed, never in the frame of the call.
    void TriggerSecond(float seconds);
    // Ends a pending delay without its event and clears the handle.
    void Stop();

    static void Bind(engine::TypeBuilder<LevelLogicTriggerDelay>& b);

private:
    struct EndWatch;
    engine::Routine DelayRoutine(float seconds, std::uint64_t id);
    void RoutineGone(std::uint64_t id);
    void ClearHandle();

    engine::Coroutine current_;
    std::uint64_t currentId_ = 0;  // which routine the handle points at
    std::uint64_t nextId_ = 1;
    bool cancelling_ = false;  // a policy cancel keeps the handle
};

}  // namespace Tallmoor
