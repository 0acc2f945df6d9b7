#pragma once
// Named groups of objects of which one is shown at a time: a level button's "Normal",
// "Lock" and "Complete" looks, a gift's "Receive" and "Cooling". Authored inside the
// components that switch them; an object may belong to several states, and objects of no
// state are never touched.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace Tallmoor {

class ToggleState {
public:
    struct State {
        std::string name;
        std::vector<engine::Ref<engine::GameObject>> showObjects;

        static void Bind(engine::RecordBuilder<State>& b);
    };

    // Authored.
    std::vector<State> states;
    // Every state's objects without repeats, in order of first appearance: built at the
    // first toggle and kept, so states edited afterwards are not seen.
    std::vector<engine::Ref<engine::GameObject>> gameObjects;

    // The state shown last; an empty state until the first toggle.
    const State& Current() const { return current_; }

    // Each object of gameObjects becomes active exactly when it is one of the state's.
    void Toggle(const State& state);
    // The first state of that name (exact); no such state changes nothing.
    void Toggle(const std::string& name);
    // The first state of that name, or an empty state.
    const State& operator[](const std::string& name) const;

    static void Bind(engine::RecordBuilder<ToggleState>& b);

private:
    void BuildGameObjects();

    State current_;
    bool built_ = false;
};

}  // namespace Tallmoor
