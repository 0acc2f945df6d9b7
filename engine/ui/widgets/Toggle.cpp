/*
 * Holds an on/off flag and settles each change with the group. A click passes through
 * InternalToggle to Set, which stores the value, consults the group, updates the graphic and then
 * raises the event. The group in turn calls Set on the other members to switch them off.
 * Membership follows enabling, while group_ keeps the reference for the next time.
 */
#include "engine/ui/widgets/Toggle.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace engine {

ENGINE_REGISTER(Toggle, "engine.Toggle")

Graphic* Toggle::graphic() const { return graphic_.Get(); }

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    PlayEffect(true);
}

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* group) {
    JoinGroup(group, true);
    PlayEffect(true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    // Stored before the group is asked, because AnyTogglesOn reads this toggle's flag too.
    isOn_ = value;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // The last toggle on stays on unless the group lets it go.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            // Already true when switching on; when the last toggle on was asked to go off, this
            // puts it back.
            isOn_ = true;
            // The other toggles go off here, so their events come before this toggle's own.
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(toggleTransition_ == ToggleTransition::None);
    // A change the group refused is no change: nothing to tell.
    if (sendCallback && isOn_ == value) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect(bool) {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::JoinGroup(ToggleGroup* group, bool setMember) {
    // The old group must be left before group_ is overwritten, or this toggle would stay on its
    // list.
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    if (setMember) group_ = group;
    // An inactive toggle just remembers its group; OnEnable registers it later.
    if (!group || !IsActive()) return;
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    JoinGroup(group_.Get(), false);
    PlayEffect(true);
}

void Toggle::OnDisable() {
    // Leaves the group's list but keeps group_, so enabling the toggle again rejoins it.
    JoinGroup(nullptr, false);
    Selectable::OnDisable();
}

void Toggle::Bind(TypeBuilder<Toggle>& b) {
    b.Field("isOn", &Toggle::isOn_)
        .Field("toggleTransition", &Toggle::toggleTransition_)
        .Field("graphic", &Toggle::graphic_)
        .Field("group", &Toggle::group_)
        .Field("onValueChanged", &Toggle::onValueChanged);
    b.Method("set_isOn", &Toggle::SetIsOn).Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

}  // namespace engine
