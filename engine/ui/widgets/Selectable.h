#pragma once
// Base of the widgets the player presses: an interactable flag (which the canvas groups
// above can withdraw), the graphic the widget shows itself with, and the press, hover and
// selection state it is in. Transitions are kept as authored but draw nothing: a subclass
// that wants a look per state overrides DoStateTransition.
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/events/EventInterfaces.h"

namespace engine {

class Graphic;
class Image;

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    ENGINE_OBJECT(Selectable, UIBehaviour)
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    Transition transition() const { return transition_; }
    void SetTransition(Transition value) { transition_ = value; }
    // The graphic on the object when none was authored.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    // The target graphic when it is an image.
    Image* image() const;

    // Its own flag and every enabled canvas group above it allow interaction.
    virtual bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    // Makes this the event system's selected object.
    virtual void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    static void Bind(TypeBuilder<Selectable>& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsPressed() const;
    bool IsHighlighted() const;
    // Called whenever the state may have changed; `instant` when the widget just appeared.
    virtual void DoStateTransition(SelectionState /*state*/, bool /*instant*/) {}

private:
    void Evaluate(bool instant);

    bool interactable_ = true;
    Transition transition_ = Transition::None;
    Ref<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace engine
