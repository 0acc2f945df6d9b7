/*
 * Turns held buttons into ordered positions for one physics body. Awake adds a hold button to the
 * objects in the first four slots and routes its events here, with the slot index for Press. Press
 * fixes the start point once per frame, adds one step and orders the move, while Down and Up share
 * downAmount to find the first press and the last release.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonMoveController.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicButtonMoveController, "Tallmoor.LevelLogicButtonMoveController")
ENGINE_REGISTER_TAGGED(LevelLogicButtonMoveController::Button, "Tallmoor.LevelLogicButtonMoveController.Button",
                       LevelLogicButtonMoveControllerButton)

namespace {
// In the order of `buttons`; unit vectors, so `speed` alone sets the pace.
constexpr engine::Vector2 DIRECTIONS[LevelLogicButtonMoveController::MAX_BUTTONS] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
}

void LevelLogicButtonMoveController::Bind(engine::TypeBuilder<LevelLogicButtonMoveController>& b) {
    b.Field("buttons", &LevelLogicButtonMoveController::buttons)
        .Field("pressEvents", &LevelLogicButtonMoveController::pressEvents)
        .Field("downEvent", &LevelLogicButtonMoveController::downEvent)
        .Field("upEvent", &LevelLogicButtonMoveController::upEvent)
        .Field("target", &LevelLogicButtonMoveController::target)
        .Field("speed", &LevelLogicButtonMoveController::speed);
}

void LevelLogicButtonMoveController::Awake() {
    if (buttons.size() > MAX_BUTTONS) {
        Logger::Warn("[LevelLogicButtonMoveController] '" + GetName() + "' has " + std::to_string(buttons.size()) +
                     " buttons; only the first four (up, down, left, right) move it.");
    }
    // Listeners hold a reference and test it, so an event that comes after the controller is gone
    // does nothing.
    const engine::Ref<LevelLogicButtonMoveController> self(this);
    for (size_t k = 0; k < buttons.size() && k < MAX_BUTTONS; ++k) {
        engine::GameObject* object = buttons[k].Get();
        if (!object) continue;
        auto* button = object->AddComponent<Button>();
        button->onPress.AddListener([self, k] {
            if (auto* s = self.Get()) s->Press(k);
        });
        button->onDown.AddListener([self] {
            if (auto* s = self.Get()) s->Down();
        });
        button->onUp.AddListener([self] {
            if (auto* s = self.Get()) s->Up();
        });
    }
}

void LevelLogicButtonMoveController::Press(size_t index) {
    engine::Rigidbody2D* body = target.Get();
    if (!body || !enabled()) return;
    // Only the first Press of a frame sets the start. With steps of 0.1 from (0, 0), up orders (0,
    // 0.1) and right then orders (0.1, 0), not (0.1, 0.1).
    if (frameStartOf_ != engine::Time::frameCount()) {
        frameStartOf_ = engine::Time::frameCount();
        // The transform, not the physics pose: a transform placed since the last physics step
        // (a level's rectangles settle at the end of the frame that made them) is where the
        // body is about to be.
        frameStart_ = orderedAt_ == engine::Time::fixedTime()
                          ? ordered_
                          : static_cast<engine::Vector2>(body->transform()->position());
    }
    ordered_ = frameStart_ + DIRECTIONS[index] * (engine::Time::deltaTime() * speed);
    // Two 0.01 s frames at speed 5 within one fixed time order offsets of 0.05 and then 0.1;
    // without this stamp the second would order 0.05 again.
    orderedAt_ = engine::Time::fixedTime();
    body->MovePosition(ordered_);
    // The event list may be shorter than the button list.
    if (index < pressEvents.size()) pressEvents[index].Invoke();
}

// With two buttons pressed in turn the count goes 0, 1, 2 and only the first step raises the
// event; Up mirrors this on the step from 1 to 0.
void LevelLogicButtonMoveController::Down() {
    if (downAmount++ == 0) downEvent.Invoke();
}

void LevelLogicButtonMoveController::Up() {
    // A level torn down with a button held (a reset) ends no hold: nothing may judge it.
    if (downAmount-- == 1 && !gameObject()->destroying()) upEvent.Invoke();
}

}  // namespace Tallmoor
