#pragma once
// Steers a physics body with up to four hold buttons (up, down, left, right): while one is
// held the body moves at a fixed speed in its direction. Held together, the buttons do not
// add up: each frame the body follows the one whose step ran last. The down and up events
// frame the whole time any button is held.
#include <cstdint>
#include <vector>

#include "engine/events/InspectorEvent.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicHoldButton.h"

namespace Tallmoor {

class LevelLogicButtonMoveController : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicButtonMoveController, LevelLogicBase)
public:
    // The hold button the controller adds to each of its button objects.
    class Button : public LevelLogicHoldButton {
        ENGINE_OBJECT(Button, LevelLogicHoldButton)
    };

    static constexpr size_t MAX_BUTTONS = 4;

    // Up, down, left, right; an empty slot has no button.
    std::vector<engine::Ref<engine::GameObject>> buttons;
    // By button index, raised every frame that button moves the body.
    std::vector<engine::InspectorEvent<>> pressEvents;
    engine::InspectorEvent<> downEvent;
    engine::InspectorEvent<> upEvent;
    engine::Ref<engine::Rigidbody2D> target;
    // World units per second.
    float speed = 1;
    // Presses held now, over all buttons.
    int downAmount = 0;

    static void Bind(engine::TypeBuilder<LevelLogicButtonMoveController>& b);

protected:
    void Awake() override;

private:
    void Press(size_t index);
    void Down();
    void Up();

    // The move ordered last and the fixed time it was ordered at: a frame without a
    // physics step has not moved the body yet, so the next frame goes on from that move.
    engine::Vector2 ordered_;
    float orderedAt_ = -1;
    // Where this frame's moves start, so buttons held together do not add up.
    engine::Vector2 frameStart_;
    int frameStartOf_ = -1;
};

}  // namespace Tallmoor
