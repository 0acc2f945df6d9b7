/*
 * Keeps handles to the registered toggles, in the order they joined, and switches off the surplus
 * ones. A toggle going on calls NotifyToggleOn, which sets the others off; each of those finds one
 * still on and so accepts. Toggle events can run code that changes the list, so loops that switch
 * toggles walk a copy and resolve each handle just before use.
 */
#include "engine/ui/widgets/ToggleGroup.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/widgets/Toggle.h"

namespace engine {

ENGINE_REGISTER(ToggleGroup, "engine.ToggleGroup")

std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> out;
    out.reserve(toggles_.size());
    for (const auto& r : toggles_) {
        if (Toggle* t = r.Get()) out.push_back(t);
    }
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // A toggle that has not registered is logged and changes nothing.
    if (std::none_of(toggles_.begin(), toggles_.end(), [toggle](const Ref<Toggle>& r) { return r.Get() == toggle; })) {
        Log::Error("Toggle " + (toggle ? toggle->GetName() : std::string("none")) + " is not part of ToggleGroup " +
                   GetName());
        return;
    }
    // A copy of handles: the events may change the group or destroy its members.
    const auto members = toggles_;
    for (const auto& r : members) {
        Toggle* t = r.Get();
        // The pointer is just compared here, not followed, so an event that destroys that toggle
        // does no harm to the loop.
        if (!t || t == toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Handles whose toggle is gone are dropped first; registering a member twice then adds
    // nothing.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (std::none_of(toggles_.begin(), toggles_.end(), [toggle](const Ref<Toggle>& r) { return r.Get() == toggle; })) {
        toggles_.emplace_back(toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& r) { return !r || r.Get() == toggle; });
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> members = Members();
    if (!allowSwitchOff_ && !AnyTogglesOn() && !members.empty()) {
        // Held by handle because the event raised by SetIsOn may destroy the toggle.
        const Ref<Toggle> first(members.front());
        first->SetIsOn(true);
        // Toggle::Set tells the group only while both are active, so the others are switched off
        // here in the remaining cases.
        if (first) NotifyToggleOn(first.Get());
    }
    // Copied afresh, since the events above may have changed the list. With A off and B and C on,
    // B stays on and C goes off.
    const std::vector<Ref<Toggle>> active(toggles_.begin(), toggles_.end());
    Toggle* first = GetFirstActiveToggle();
    for (const auto& r : active) {
        Toggle* t = r.Get();
        if (t && t != first && t->isOn()) t->SetIsOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out = Members();
    std::erase_if(out, [](const Toggle* t) { return !t->isOn(); });
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const auto& r : toggles_) {
        if (Toggle* t = r.Get(); t && t->isOn()) return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // While switching off is forbidden, Toggle::Set would turn the last active toggle straight
    // back on, so the rule is lifted for the loop.
    const bool allowed = allowSwitchOff_;
    allowSwitchOff_ = true;
    const auto members = toggles_;
    for (const auto& r : members) {
        Toggle* t = r.Get();
        if (!t) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    // An event in the loop may have destroyed the group itself.
    if (IsAlive()) allowSwitchOff_ = allowed;
}

// Brings into line the toggles that registered between OnEnable and Start.
void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::OnEnable() { EnsureValidState(); }

void ToggleGroup::Bind(TypeBuilder<ToggleGroup>& b) {
    b.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
    b.Method("set_allowSwitchOff", &ToggleGroup::SetAllowSwitchOff);
}

}  // namespace engine
