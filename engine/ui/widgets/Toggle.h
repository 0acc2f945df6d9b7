#pragma once
// An on/off switch. A click flips it while it is interactable; every change of value
// raises onValueChanged with the new value, unless made without notice. In a group, turning
// one on turns the others off, and the group may refuse to turn its last one off. While on,
// the check graphic is shown (enabled); while off it is hidden.
#include "engine/events/InspectorEvent.h"
#include "engine/ui/widgets/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_OBJECT(Toggle, Selectable)
public:
    enum class ToggleTransition { None = 0, Fade = 1 };

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleTransition toggleTransition() const { return toggleTransition_; }
    void SetToggleTransition(ToggleTransition value) { toggleTransition_ = value; }
    Graphic* graphic() const;
    void SetGraphic(Graphic* graphic);
    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);

    InspectorEvent<bool> onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;

    static void Bind(TypeBuilder<Toggle>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Every change of value goes through here.
    virtual void Set(bool value, bool sendCallback);
    // Shows the check graphic for the current value.
    virtual void PlayEffect(bool instant);
    // What a click does.
    virtual void InternalToggle();

private:
    void JoinGroup(ToggleGroup* group, bool setMember);

    bool isOn_ = false;
    ToggleTransition toggleTransition_ = ToggleTransition::Fade;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
