/*
 * Puts the completion question to a drawing each time Trigger is called and raises one of two
 * events with the answer. Nothing is remembered between calls, so a later call can answer
 * differently.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicImageDrawCheck.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicImageDrawCheck, "Tallmoor.LevelLogicImageDrawCheck")

void LevelLogicImageDrawCheck::Bind(engine::TypeBuilder<LevelLogicImageDrawCheck>& b) {
    b.Field("imageDraw", &LevelLogicImageDrawCheck::imageDraw)
        .Field("successEvent", &LevelLogicImageDrawCheck::successEvent)
        .Field("failureEvent", &LevelLogicImageDrawCheck::failureEvent);
    b.Method("Trigger", &LevelLogicImageDrawCheck::Trigger);
}

void LevelLogicImageDrawCheck::Awake() {
    if (!imageDraw) imageDraw = engine::Ref<LevelLogicImageDraw>(GetComponent<LevelLogicImageDraw>());
}

void LevelLogicImageDrawCheck::Trigger() {
    LevelLogicImageDraw* drawing = imageDraw.Get();
    // With no drawing assigned or found, neither event is raised.
    if (!drawing) return;
    if (drawing->IsCompleted())
        successEvent.Invoke();
    else
        failureEvent.Invoke();
}

}  // namespace Tallmoor
