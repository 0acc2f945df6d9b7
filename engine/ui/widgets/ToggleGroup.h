#pragma once
// Keeps at most one of its toggles on (exactly one unless switching all off is allowed).
// Toggles join the group while they are enabled.
#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace engine {

class Toggle;

class ToggleGroup : public UIBehaviour {
    ENGINE_OBJECT(ToggleGroup, UIBehaviour)
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

    // Turns every other toggle of the group off, raising their events when `sendCallback`.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns the first toggle on when none is and that is not allowed; keeps only the
    // first of several that are on.
    void EnsureValidState();

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);

    static void Bind(TypeBuilder<ToggleGroup>& b);

protected:
    void Start() override;
    void OnEnable() override;

private:
    std::vector<Toggle*> Members() const;

    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
