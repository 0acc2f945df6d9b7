#pragma once
// Answers from an inspector event whether a scratch drawing has reached its share.
#include "engine/events/InspectorEvent.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicImageDraw.h"

namespace Tallmoor {

class LevelLogicImageDrawCheck : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicImageDrawCheck, LevelLogicBase)
public:
    // The drawing on the same object when left empty.
    engine::Ref<LevelLogicImageDraw> imageDraw;
    engine::InspectorEvent<> successEvent;
    engine::InspectorEvent<> failureEvent;

    void Trigger();

    static void Bind(engine::TypeBuilder<LevelLogicImageDrawCheck>& b);

protected:
    void Awake() override;
};

}  // namespace Tallmoor
