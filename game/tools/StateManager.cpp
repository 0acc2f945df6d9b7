/*
 * Registers states by name and moves between them. Tick and outside callers both change state
 * through the Name setter, which runs the exit and enter actions; shared pointers keep a state
 * alive while its own actions run.
 */
#include "game/tools/StateManager.h"

#include <stdexcept>
#include <utility>

namespace Tallmoor {

void StateManager::AddStatus(const std::string& name, State state) {
    if (dic.count(name)) throw std::invalid_argument("A state named '" + name + "' is already registered");
    state.Name = name;
    dic.emplace(name, std::make_shared<State>(std::move(state)));
}

void StateManager::AddCondition(const std::string& status, State::Condition condition) {
    State::AddTo(conditions, status, std::move(condition));
}

std::optional<std::string> StateManager::Name() const {
    if (!current) return std::nullopt;
    return current->Name;
}

void StateManager::Name(const std::optional<std::string>& value) {
    if (value == Name() || !value) return;
    const auto found = dic.find(*value);
    if (found == dic.end()) return;
    // Held here: an action may clear the registrations.
    const std::shared_ptr<State> next = found->second;
    // Since current is assigned last, Name() still answers the old name inside both actions.
    if (const std::shared_ptr<State> leaving = current) leaving->Exit();
    next->Enter();
    current = next;
}

void StateManager::Tick() {
    const std::shared_ptr<State> state = current;
    if (!state) return;
    state->Stay();
    for (const auto& [status, condition] : conditions) {
        // Without this skip, a holding condition for the current state would end the tick in a
        // Name call that changes nothing, leaving later transitions untested.
        if (current && status == current->Name) continue;
        if (condition()) {
            Name(status);
            return;
        }
    }
    // Read afresh because Stay may have changed state; the transitions tested are then the new
    // state's.
    if (!current) return;
    // Copied: a transition may replace the state whose list this is.
    const std::shared_ptr<State> own = current;
    for (const auto& [status, condition] : own->conditions) {
        if (condition()) {
            Name(status);
            return;
        }
    }
}

void StateManager::Clear() {
    dic.clear();
    conditions.clear();
}

}  // namespace Tallmoor
