/*
 * Pushes one physics body with forces, using a separate entry for each button. Awake gives each
 * entry that has a target object a hold button and routes its events here by entry index. A
 * persistent entry pushes at each Press, any other once when its hold begins, and Trigger pushes
 * on request without a press. Holds are counted per button, so two entries held together raise
 * downEvent and upEvent once each.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonMoveControllerPro.h"

#include "engine/core/TypeBuilder.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicButtonMoveControllerPro, "Tallmoor.LevelLogicButtonMoveControllerPro")
ENGINE_REGISTER_TAGGED(LevelLogicButtonMoveControllerPro::Button, "Tallmoor.LevelLogicButtonMoveControllerPro.Button",
                       LevelLogicButtonMoveControllerProButton)

void LevelLogicButtonMoveControllerPro::VectorData::Bind(engine::RecordBuilder<VectorData>& b) {
    b.Field("target", &VectorData::target)
        .Field("vector", &VectorData::vector)
        .Field("speed", &VectorData::speed)
        .Field("persistent", &VectorData::persistent)
        .Field("pressEvent", &VectorData::pressEvent);
}

void LevelLogicButtonMoveControllerPro::Bind(engine::TypeBuilder<LevelLogicButtonMoveControllerPro>& b) {
    b.Field("target", &LevelLogicButtonMoveControllerPro::target)
        .Field("vectorData", &LevelLogicButtonMoveControllerPro::vectorData)
        .Field("downEvent", &LevelLogicButtonMoveControllerPro::downEvent)
        .Field("upEvent", &LevelLogicButtonMoveControllerPro::upEvent);
    b.Method("Trigger", &LevelLogicButtonMoveControllerPro::Trigger);
}

// Up, down, left and right as unit vectors; the other fields keep their own defaults.
std::vector<LevelLogicButtonMoveControllerPro::VectorData> LevelLogicButtonMoveControllerPro::DefaultVectorData() {
    std::vector<VectorData> entries(4);
    entries[0].vector = {0, 1, 0};
    entries[1].vector = {0, -1, 0};
    entries[2].vector = {-1, 0, 0};
    entries[3].vector = {1, 0, 0};
    return entries;
}

// Adds the component at the first call and returns the same one afterwards, so repeated calls do
// not stack hold buttons on the object. Without a target object the result is nullptr.
LevelLogicButtonMoveControllerPro::Button* LevelLogicButtonMoveControllerPro::VectorData::GetButton() {
    if (!button) {
        if (engine::GameObject* object = target.Get()) button = object->AddComponent<Button>();
    }
    return button.Get();
}

void LevelLogicButtonMoveControllerPro::Awake() {
    const engine::Ref<LevelLogicButtonMoveControllerPro> self(this);
    for (size_t i = 0; i < vectorData.size(); ++i) {
        Button* button = vectorData[i].GetButton();
        if (!button) continue;
        // Captures the index, not the entry's address, which would dangle if the vector grew. The
        // handlers therefore check the index against the current size.
        button->onPress.AddListener([self, i] {
            if (auto* s = self.Get()) s->Press(i);
        });
        button->onDown.AddListener([self, i] {
            if (auto* s = self.Get()) s->Down(i);
        });
        button->onUp.AddListener([self, i] {
            if (auto* s = self.Get()) s->Up(i);
        });
    }
}

// Does not look at enabled(): Press and Down test it first, while Trigger also pushes from a
// disabled controller.
void LevelLogicButtonMoveControllerPro::Push(const VectorData& entry) {
    if (engine::Rigidbody2D* body = target.Get()) body->AddForce(entry.Force());
}

void LevelLogicButtonMoveControllerPro::Press(size_t index) {
    if (index >= vectorData.size() || !target || !enabled()) return;
    const VectorData& entry = vectorData[index];
    if (entry.persistent) Push(entry);
    // A copy: a listener may change the entries.
    const engine::InspectorEvent<> pressed = entry.pressEvent;
    pressed.Invoke();
}

// The count rises even when the controller is disabled or has no body, so that it stays balanced
// with Up; downEvent is raised in those cases too. A second press on a button already held finds
// the count at 1 and neither pushes nor raises the event.
void LevelLogicButtonMoveControllerPro::Down(size_t index) {
    if (index >= vectorData.size()) return;
    VectorData& entry = vectorData[index];
    Button* button = entry.button.Get();
    if (!button || button->downAmount++ != 0) return;
    if (target && enabled() && !entry.persistent) Push(entry);
    downEvent.Invoke();
}

// The count drops before the teardown test, so it is kept right even when the event is held back.
void LevelLogicButtonMoveControllerPro::Up(size_t index) {
    if (index >= vectorData.size()) return;
    Button* button = vectorData[index].button.Get();
    // A level torn down with a button held (a reset) ends no hold: nothing may judge it.
    if (!button || button->downAmount-- != 1 || gameObject()->destroying()) return;
    upEvent.Invoke();
}

// The first entry with this object wins, and it pushes whether persistent or not. The null test
// matters because an entry with an empty target would otherwise match a null object.
void LevelLogicButtonMoveControllerPro::Trigger(engine::GameObject* object) {
    for (const VectorData& entry : vectorData) {
        if (object && entry.target.Get() == object) {
            Push(entry);
            return;
        }
    }
    Logger::Warn("[LevelLogicButtonMoveControllerPro] '" + GetName() + "' has no entry for '" +
                 (object ? object->name() : std::string("none")) + "'; nothing is pushed.");
}

}  // namespace Tallmoor
