#pragma once
// The hold button the movers put on their authored button objects: a pointer that enters
// presses it, leaving releases it, and while pressed it raises onPress every frame. On a
// touch screen a finger that lands on it or slides onto it presses it. The movers' own
// button types derive from it.
//
// A button whose object goes inactive (or is destroyed) while pressed is released at once,
// with its onUp, once per pointer inside; those pointers' later exits are not counted again.
// The movers raise no up event of their own for a release while their level is torn down.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/events/InspectorEvent.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventInterfaces.h"

namespace Tallmoor {

class LevelLogicHoldButton : public engine::MonoBehaviour,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler {
    ENGINE_OBJECT(LevelLogicHoldButton, engine::MonoBehaviour)
public:
    // The animator triggers of the two looks.
    static inline const int NORMAL = engine::Animator::StringToHash("Normal");
    static inline const int PRESSED = engine::Animator::StringToHash("Pressed");

    engine::InspectorEvent<> onDown;
    engine::InspectorEvent<> onPress;
    engine::InspectorEvent<> onUp;
    bool pressed = false;
    // The object's own, when it has one.
    engine::Ref<engine::Animator> animator;

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Release();

    // Pointers that entered and have not left.
    std::vector<int> inside_;
};

}  // namespace Tallmoor
