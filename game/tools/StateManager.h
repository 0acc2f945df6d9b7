#pragma once
// A small state machine of named states. Each Tick runs the current state's Stay, then
// tests the global transitions and, when none holds, the state's own ones; the first
// condition that holds names the next state. Nothing in the game uses it.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/tools/State.h"

namespace Tallmoor {

class StateManager {
public:
    // Registers `state` under `name` and sets its Name; a taken name throws
    // std::invalid_argument.
    void AddStatus(const std::string& name, State state);
    // A global transition, tested in every state but its own target; a second one to the
    // same target throws std::invalid_argument.
    void AddCondition(const std::string& status, State::Condition condition);

    // The current state's name; none before the first transition.
    std::optional<std::string> Name() const;
    // Moves to the named state: Exit of the current one, Enter of the new one. The
    // current name or a name no state has changes nothing.
    void Name(const std::optional<std::string>& value);

    void Tick();
    // Forgets every state and global transition; the current state stays current.
    void Clear();

    std::map<std::string, std::shared_ptr<State>> dic;
    State::Conditions conditions;
    // Shared, so that a current state outlives Clear.
    std::shared_ptr<State> current;
};

}  // namespace Tallmoor
