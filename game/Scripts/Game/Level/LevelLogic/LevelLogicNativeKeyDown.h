#pragma once
// Solves a level with a device key: a reported key name that names the chosen member
// raises the success event in the next frame, every time.
#include <cstdint>

#include "engine/events/InspectorEvent.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicNativeListener.h"
#include "game/tools/NativeKeyDownEvent.h"

namespace Tallmoor {

class LevelLogicNativeKeyDown : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicNativeKeyDown, LevelLogicBase)
public:
    // The member names are the key names of the device event.
    enum class Type : std::int32_t {
        EMPTY = 0,
        VOLUME_DOWN = 1,
        VOLUME_UP = 2,
    };

    Type key = Type::EMPTY;
    engine::InspectorEvent<> successEvent;

    static void Bind(engine::TypeBuilder<LevelLogicNativeKeyDown>& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnKeyDown(Event& e);

    NativeEventRegistration<NativeKeyDownEvent> registration_;
};

}  // namespace Tallmoor
