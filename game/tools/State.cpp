/*
 * Fills in a state's actions and its ordered transitions. The setters return the state itself so
 * that calls chain, and setting an action again replaces the earlier one.
 */
#include "game/tools/State.h"

#include <algorithm>
#include <stdexcept>

namespace Tallmoor {

const State::Action State::EmptyAction = [] {};

State& State::OnEnter(Action action) {
    Enter = std::move(action);
    return *this;
}

State& State::OnStay(Action action) {
    Stay = std::move(action);
    return *this;
}

State& State::OnExit(Action action) {
    Exit = std::move(action);
    return *this;
}

State& State::AddCondition(const std::string& status, Condition condition) {
    AddTo(conditions, status, std::move(condition));
    return *this;
}

void State::AddTo(Conditions& conditions, const std::string& status, Condition condition) {
    const bool taken =
        std::any_of(conditions.begin(), conditions.end(), [&](const auto& entry) { return entry.first == status; });
    // Thrown before the append, so a refused target leaves the list unchanged. StateManager's
    // global transitions rely on the same check.
    if (taken) throw std::invalid_argument("A transition to '" + status + "' is already added");
    conditions.emplace_back(status, std::move(condition));
}

}  // namespace Tallmoor
