/*
 * Mirrors a toggle's value onto two lists of objects. Awake finds the toggle and subscribes to its
 * changes, OnEnable applies the present value, and OnDestroy unsubscribes; both paths end in
 * Apply.
 */
#include "game/tools/ToggleSetActiveOnObject.h"

#include "engine/core/TypeBuilder.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(ToggleSetActiveOnObject, "Tallmoor.ToggleSetActiveOnObject")

void ToggleSetActiveOnObject::Bind(engine::TypeBuilder<ToggleSetActiveOnObject>& b) {
    b.Field("objectDisplayedWhenEnabled", &ToggleSetActiveOnObject::objectDisplayedWhenEnabled)
        .Field("objectDisplayedWhenDisable", &ToggleSetActiveOnObject::objectDisplayedWhenDisable);
}

void ToggleSetActiveOnObject::Awake() {
    toggle_ = engine::Ref<engine::Toggle>(GetComponent<engine::Toggle>());
    if (!toggle_) {
        Logger::Warn("[ToggleSetActiveOnObject] '" + gameObject()->name() + "' has no toggle; nothing is switched.");
        return;
    }
    engine::Ref<ToggleSetActiveOnObject> self(this);
    listener_ = toggle_->onValueChanged.AddListener([self](bool isOn) {
        if (self) self->Apply(isOn);
    });
}

void ToggleSetActiveOnObject::OnEnable() {
    // The listener hears only changes, so the value the toggle already has must be applied here.
    if (toggle_) Apply(toggle_->isOn());
}

void ToggleSetActiveOnObject::OnDestroy() {
    // Without a toggle in Awake, listener_ stays 0 and there is nothing to remove.
    if (toggle_ && listener_) toggle_->onValueChanged.RemoveListener(listener_);
}

void ToggleSetActiveOnObject::Apply(bool isOn) {
    for (const auto& object : objectDisplayedWhenEnabled) {
        if (object) object->SetActive(isOn);
    }
    // Runs second, so an object in both lists ends up following this one.
    for (const auto& object : objectDisplayedWhenDisable) {
        if (object) object->SetActive(!isOn);
    }
}

}  // namespace Tallmoor
