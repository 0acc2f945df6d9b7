#pragma once
// One state of a StateManager: enter, stay and exit actions, and its own transitions,
// each a target state name with the condition that leads there.
//
//   State idle;
//   idle.OnEnter([] { ... }).AddCondition("run", [&] { return speed > 0; });
//   manager.AddStatus("idle", std::move(idle));
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tallmoor {

class State {
public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;
    // Target state name and condition, in the order they were added.
    using Conditions = std::vector<std::pair<std::string, Condition>>;

    // The one shared action that does nothing.
    static const Action EmptyAction;

    // Set when the state is registered.
    std::string Name;
    Action Enter = EmptyAction;
    Action Stay = EmptyAction;
    Action Exit = EmptyAction;
    Conditions conditions;

    State& OnEnter(Action action);
    State& OnStay(Action action);
    State& OnExit(Action action);
    // A second transition to the same target throws std::invalid_argument.
    State& AddCondition(const std::string& status, Condition condition);

    // Adds `status` to `conditions`, refusing a target it already holds.
    static void AddTo(Conditions& conditions, const std::string& status, Condition condition);
};

}  // namespace Tallmoor
