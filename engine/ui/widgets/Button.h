#pragma once
// A press-and-release on the button, while it is interactable, raises onClick.
#include "engine/events/InspectorEvent.h"
#include "engine/ui/widgets/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_OBJECT(Button, Selectable)
public:
    InspectorEvent<> onClick;

    // Left button only; the event system sends it when a press is released over the button.
    void OnPointerClick(PointerEventData& eventData) override;

    static void Bind(TypeBuilder<Button>& b);

private:
    void Press();
};

}  // namespace engine
