/*
 * Exercises a state machine whose states and conditions write into one list of calls, so each
 * expectation gives both what ran and in what order. A change of state runs the old state's exit,
 * then the new state's enter. A tick runs the current state's stay action, then tests the global
 * transitions and after them the state's own, stopping at the first that holds. The tests empty
 * the list between steps, so each comparison covers one step only.
 */
#include "game/tools/StateManager.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace state_manager_test {

using Tallmoor::State;
using Tallmoor::StateManager;
using V = std::vector<std::string>;

// States A, B and C that write what their actions do into `calls`; conditions read flags.
class StateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"A", "B", "C"}) manager.AddStatus(name, Logged(name));
    }

    // The actions copy the name, because the argument can be a temporary string that is gone when
    // they run; they reach the list through the fixture, which outlives the test body.
    State Logged(const std::string& name) {
        State state;
        state.OnEnter([this, name] { calls.push_back("enter " + name); })
            .OnStay([this, name] { calls.push_back("stay " + name); })
            .OnExit([this, name] { calls.push_back("exit " + name); });
        return state;
    }
    // A condition that records that it was tested and answers the flag.
    State::Condition Test(const std::string& label, const bool& flag) {
        // The flag is captured by reference, so a test can change it after registration and the
        // next tick sees the new value. It must stay alive as long as the manager can still tick.
        return [this, label, &flag] {
            calls.push_back("test " + label);
            return flag;
        };
    }
    // Returns the calls so far and leaves the list empty; a bare call throws away what the
    // preparation logged.
    V Calls() { return std::exchange(calls, {}); }

    StateManager manager;
    V calls;
};

TEST_F(StateManagerTest, NoStateBeforeTheFirstTransition) {
    EXPECT_EQ(manager.Name(), std::nullopt);
    // With no current state a tick has no stay action to run and does nothing.
    manager.Tick();
    manager.Name(std::nullopt);
    manager.Name("D");
    EXPECT_EQ(manager.Name(), std::nullopt) << "none is the current name, D is not registered";
    EXPECT_TRUE(Calls().empty());

    manager.Name("A");
    EXPECT_EQ(manager.Name(), "A");
    EXPECT_EQ(Calls(), V{"enter A"});
    // Exit comes before enter. The very first change above logged only an enter, as there was no
    // state to leave.
    manager.Name("B");
    EXPECT_EQ(Calls(), (V{"exit A", "enter B"}));
    manager.Name("B");
    manager.Name("D");
    manager.Name(std::nullopt);
    EXPECT_EQ(manager.Name(), "B");
    EXPECT_TRUE(Calls().empty()) << "the current name again, an unknown name and none change nothing";
}

TEST_F(StateManagerTest, RegistrationSetsTheNameAndDefaultsDoNothing) {
    StateManager plain;
    plain.AddStatus("idle", State{});
    plain.Name("idle");
    plain.Tick();
    // The State was built without a name; AddStatus gives it the key it is registered under.
    EXPECT_EQ(plain.dic.at("idle")->Name, "idle");
    EXPECT_EQ(plain.Name(), "idle");
}

TEST_F(StateManagerTest, TickStaysThenTestsGlobalThenOwnTransitionsInOrderUntilOneHolds) {
    bool toA = false, toB = false, toC = false, ownC = false, ownB = false;
    manager.AddCondition("A", Test("global A", toA));
    manager.AddCondition("B", Test("global B", toB));
    manager.AddCondition("C", Test("global C", toC));
    // C is registered before B on purpose: the own conditions are tested in the order they were
    // added, not sorted by name.
    manager.dic.at("A")->AddCondition("C", Test("own C", ownC)).AddCondition("B", Test("own B", ownB));
    manager.Name("A");
    Calls();

    manager.Tick();
    // The order is global B and C, then own C and B. With all flags false, each eligible condition
    // is tested once and the state stays.
    EXPECT_EQ(Calls(), (V{"stay A", "test global B", "test global C", "test own C", "test own B"}))
        << "the global transition to A is not tested in A";

    ownB = true;
    manager.Tick();
    EXPECT_EQ(Calls(),
              (V{"stay A", "test global B", "test global C", "test own C", "test own B", "exit A", "enter B"}));

    // Both global flags are set while the state is B. A was registered first, so it wins and C is
    // not even tested.
    toA = toC = true;
    manager.Tick();
    EXPECT_EQ(Calls(), (V{"stay B", "test global A", "exit B", "enter A"})) << "later conditions are not tested";
    // toC and ownB both still hold here. C is entered because the global conditions are tested
    // before the own ones are reached.
    toA = false;
    manager.Tick();
    EXPECT_EQ(Calls(), (V{"stay A", "test global B", "test global C", "exit A", "enter C"}))
        << "a global transition wins over the state's own";
}

TEST_F(StateManagerTest, AGlobalTransitionToAnUnknownStateEndsTheTickWithoutAChange) {
    bool yes = true;
    manager.AddCondition("D", Test("global D", yes));
    // This condition holds as well, yet "test own B" is absent below: the first condition that
    // holds ends the search, even though its target D does not exist.
    manager.dic.at("A")->AddCondition("B", Test("own B", yes));
    manager.Name("A");
    Calls();
    manager.Tick();
    EXPECT_EQ(Calls(), (V{"stay A", "test global D"}));
    EXPECT_EQ(manager.Name(), "A");
}

TEST_F(StateManagerTest, DuplicatesAreRefused) {
    EXPECT_THROW(manager.AddStatus("A", State{}), std::invalid_argument);
    manager.AddCondition("B", [] { return false; });
    EXPECT_THROW(manager.AddCondition("B", [] { return true; }), std::invalid_argument);
    State state;
    state.AddCondition("A", [] { return false; });
    EXPECT_THROW(state.AddCondition("A", [] { return true; }), std::invalid_argument);
    // The refused call left the first condition in place and added no second entry.
    EXPECT_EQ(state.conditions.size(), 1u);
    EXPECT_NO_THROW(state.AddCondition("B", [] { return true; })) << "the maps are per owner";
}

TEST_F(StateManagerTest, ClearForgetsRegistrationsButKeepsTheCurrentState) {
    bool yes = true;
    manager.AddCondition("B", Test("global B", yes));
    manager.Name("A");
    // The global condition for B is dropped too: its flag is true, but the next tick logs only
    // "stay A". The current state itself still runs its old action.
    manager.Clear();
    Calls();
    EXPECT_EQ(manager.Name(), "A");
    manager.Tick();
    EXPECT_EQ(Calls(), V{"stay A"});
    manager.Name("B");
    EXPECT_EQ(manager.Name(), "A") << "B is gone";
    // Registering A again does not replace the running state. Name("A") sees its own name and
    // returns without "enter A2".
    manager.AddStatus("A", Logged("A2"));
    manager.Name("A");
    EXPECT_TRUE(Calls().empty()) << "the name is the current one";
}

}  // namespace state_manager_test
