#pragma once
// Pushes a physics body with a force per hold button: every frame while held, or once per
// press, and once more for each Trigger an inspector event sends. The forces of buttons
// held together add up. The down and up events frame each button's hold on its own.
#include <vector>

#include "engine/events/InspectorEvent.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicHoldButton.h"

namespace Tallmoor {

class LevelLogicButtonMoveControllerPro : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicButtonMoveControllerPro, LevelLogicBase)
public:
    // The hold button the controller adds to each entry's object.
    class Button : public LevelLogicHoldButton {
        ENGINE_OBJECT(Button, LevelLogicHoldButton)
    public:
        // Presses held now on this button.
        int downAmount = 0;
    };

    // One button and its force.
    struct VectorData {
        engine::Ref<engine::GameObject> target;
        // Only x and y are used.
        engine::Vector3 vector;
        float speed = 200;
        // Push every frame while held; else once per press.
        bool persistent = true;
        engine::InspectorEvent<> pressEvent;
        engine::Ref<LevelLogicButtonMoveControllerPro::Button> button;

        // The hold button on `target`, added on first use and kept; none without a target.
        LevelLogicButtonMoveControllerPro::Button* GetButton();
        engine::Vector2 Force() const { return engine::Vector2{vector.x, vector.y} * speed; }

        static void Bind(engine::RecordBuilder<VectorData>& b);
    };

    engine::Ref<engine::Rigidbody2D> target;
    std::vector<VectorData> vectorData = DefaultVectorData();
    engine::InspectorEvent<> downEvent;
    engine::InspectorEvent<> upEvent;

    // One push with the force of the first entry that names `object`, enabled or not.
    void Trigger(engine::GameObject* object);

    static void Bind(engine::TypeBuilder<LevelLogicButtonMoveControllerPro>& b);

protected:
    void Awake() override;

private:
    static std::vector<VectorData> DefaultVectorData();
    void Press(size_t index);
    void Down(size_t index);
    void Up(size_t index);
    void Push(const VectorData& entry);
};

}  // namespace Tallmoor
