/*
 * Switches a group of objects between named states, each listing the objects it shows. The first
 * Toggle gathers the union of those lists; every Toggle then activates the chosen state's objects
 * and deactivates the rest of the union.
 */
#include "game/tools/ToggleState.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

namespace {

bool Contains(const std::vector<engine::Ref<engine::GameObject>>& objects, const engine::GameObject* object) {
    return std::any_of(objects.begin(), objects.end(), [object](const auto& o) { return o.Get() == object; });
}

const ToggleState::State* Find(const std::vector<ToggleState::State>& states, const std::string& name) {
    // The first match wins when two states share a name.
    const auto it = std::find_if(states.begin(), states.end(), [&name](const auto& s) { return s.name == name; });
    return it == states.end() ? nullptr : &*it;
}

}  // namespace

void ToggleState::BuildGameObjects() {
    // Built once: objects added to states afterwards are not picked up by Toggle.
    built_ = true;
    gameObjects.clear();
    for (const State& state : states) {
        for (const auto& object : state.showObjects) {
            if (object && !Contains(gameObjects, object.Get())) gameObjects.push_back(object);
        }
    }
}

void ToggleState::Toggle(const State& state) {
    if (!built_) BuildGameObjects();
    // A copy first: `state` may be current_ itself, or one of `states`.
    current_ = State(state);
    for (const auto& object : gameObjects) {
        // If A shows x and y, and B shows y and z, toggling B turns x off and y and z on.
        if (object) object->SetActive(Contains(current_.showObjects, object.Get()));
    }
}

void ToggleState::Toggle(const std::string& name) {
    if (const State* state = Find(states, name)) Toggle(*state);
}

const ToggleState::State& ToggleState::operator[](const std::string& name) const {
    // Static, so the reference returned for an unknown name stays valid.
    static const State empty;
    const State* state = Find(states, name);
    return state ? *state : empty;
}

void ToggleState::State::Bind(engine::RecordBuilder<State>& b) {
    b.Field("name", &State::name).Field("showObjects", &State::showObjects);
}

void ToggleState::Bind(engine::RecordBuilder<ToggleState>& b) { b.Field("states", &ToggleState::states); }

}  // namespace Tallmoor
