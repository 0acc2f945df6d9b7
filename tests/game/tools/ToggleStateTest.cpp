/*
 * Drives state switching on objects built from inline JSON templates and reads the outcome as the
 * names of the children left active. One group of tests toggles a behaviour's named states, either
 * through the behaviour or directly on the state value it holds. The other flips an engine toggle
 * and watches the component that shows one list of objects when it is on and another when it is
 * off. The child order in a template matters, because the expected strings list names in that
 * order.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/widgets/Toggle.h"
#include "game/tools/ToggleSetActiveOnObject.h"
#include "game/tools/ToggleStateBehaviour.h"
#include "tests/support/WorldTest.h"

namespace Tallmoor {
namespace {

// States A {p, q}, B {q, r} and a second B {t} that a name never reaches; s is in no state.
constexpr const char* STATES = R"({"root": {"name": "Button",
  "components": [{"type": "Tallmoor.ToggleStateBehaviour", "fields": {"toggleState": {"states": [
    {"name": "A", "showObjects": [{"ref": 1}, {"ref": 2}]},
    {"name": "B", "showObjects": [{"ref": 2}, {"ref": 3}, null]},
    {"name": "B", "showObjects": [{"ref": 5}]}]}}}],
  "children": [{"id": 1, "name": "p", "active": false}, {"id": 2, "name": "q", "active": false},
               {"id": 3, "name": "r"}, {"id": 4, "name": "s"}, {"id": 5, "name": "t"}]}})";

class ToggleStateTest : public testing_support::WorldTest {
protected:
    // A template that fails to parse is recorded as a failure, but the test goes on and gets null.
    // The callers use the result unchecked, so a broken literal shows up as the parse failure
    // followed by a null dereference.
    engine::GameObject* Build(const char* json) {
        auto t = engine::Template::Parse(json, "Assets/toggle.prefab");
        EXPECT_TRUE(t.has_value());
        return t ? t->Instantiate() : nullptr;
    }
    // The active children, by name.
    static std::string Shown(engine::GameObject* root) {
        // Names are joined in child order with one space between them, so active p, q and s give
        // "p q s". No active child gives an empty string.
        std::string out;
        for (int i = 0; i < root->transform()->childCount(); ++i) {
            engine::GameObject* child = root->transform()->GetChild(i)->gameObject();
            // This reads the child's own flag, the one SetActive writes, so the result does not
            // depend on whether the root is active.
            if (child->activeSelf()) out += (out.empty() ? "" : " ") + child->name();
        }
        return out;
    }
};

// The names in toggles are applied in order to a freshly built button. The other two members are
// the expected active children and the expected current state after the last of them.
struct ToggleCase {
    std::vector<std::string> toggles;
    std::string shown;
    std::string current;
};
// gtest uses this operator to print the parameter, so a failing case shows its list of toggled
// names.
std::ostream& operator<<(std::ostream& os, const ToggleCase& c) { return os << testing::PrintToString(c.toggles); }

class ToggleTableTest : public ToggleStateTest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTableTest, ShowsExactlyTheObjectsOfTheLastState) {
    engine::GameObject* root = Build(STATES);
    auto* behaviour = root->GetComponent<ToggleStateBehaviour>();
    // With an empty list nothing is toggled, so the checks below see what creation alone has done.
    for (const std::string& name : GetParam().toggles) behaviour->Toggle(name);
    EXPECT_EQ(Shown(root), GetParam().shown);
    EXPECT_EQ(behaviour->toggleState.Current().name, GetParam().current);
}

// Toggling B shows q and r and hides p, which belongs to A; s stays active because no state lists
// it. The names "C" and "a" match no state, so the current state and the objects stay as they
// were, which also shows that matching is case-sensitive.
INSTANTIATE_TEST_SUITE_P(Table, ToggleTableTest,
                         testing::Values(ToggleCase{{}, "p q s", "A"},  // the first state, at creation
                                         ToggleCase{{"B"}, "q r s", "B"}, ToggleCase{{"B", "C"}, "q r s", "B"},
                                         ToggleCase{{"B", "A"}, "p q s", "A"}, ToggleCase{{"a"}, "p q s", "A"},
                                         ToggleCase{{"B", ""}, "q r s", "B"}));

TEST_F(ToggleStateTest, LooksUpStatesByNameAndTogglesAnyStateValue) {
    engine::GameObject* root = Build(STATES);
    ToggleState& state = root->GetComponent<ToggleStateBehaviour>()->toggleState;
    // The null entry counts here: q, r and null make 3. The second B would have given 1.
    EXPECT_EQ(state["B"].showObjects.size(), 3u) << "the first of that name";
    EXPECT_EQ(state["C"].name, "");
    // Looking up an unknown name still gives a state that can be read, one without objects.
    EXPECT_TRUE(state["C"].showObjects.empty());
    // The list follows first appearance across the states: p and q from A, r from the first B, t
    // from the second. That is why index 3 is t.
    ASSERT_EQ(state.gameObjects.size(), 4u) << "p q r t, without repeats or nulls";
    EXPECT_EQ(state.gameObjects[3]->name(), "t");

    // Built once: a state added later shows its objects only where they were known.
    engine::GameObject* s = root->transform()->Find("s")->gameObject();
    engine::GameObject* t = root->transform()->Find("t")->gameObject();
    // t is already in the list of known objects through the second B, while s is not. Toggling D
    // therefore turns t on and p, q and r off, and leaves s in the inactive state set on the next
    // line.
    state.states.push_back({"D", {engine::Ref<engine::GameObject>(s), engine::Ref<engine::GameObject>(t)}});
    s->SetActive(false);
    state.Toggle("D");
    EXPECT_EQ(Shown(root), "t");
    EXPECT_EQ(state.Current().name, "D");
}

TEST_F(ToggleStateTest, NoStatesTouchesNothing) {
    engine::GameObject* root = Build(R"({"root": {"components": [{"type": "Tallmoor.ToggleStateBehaviour"}],
      "children": [{"name": "x", "active": false}, {"name": "y"}]}})");
    auto* behaviour = root->GetComponent<ToggleStateBehaviour>();
    EXPECT_EQ(Shown(root), "y");
    // The name of a child is not the name of a state, so x stays inactive and y stays active.
    behaviour->Toggle("x");
    EXPECT_EQ(Shown(root), "y");
    EXPECT_EQ(behaviour->toggleState.Current().name, "");
}

TEST_F(ToggleStateTest, ASwitchFollowsItsToggle) {
    // The children start in the opposite arrangement to the one that isOn calls for, so the first
    // check can pass only if the component has acted. The null in the list must be stepped over.
    engine::GameObject* root = Build(R"({"root": {"name": "Sound",
      "transform": {"type": "engine.RectTransform"},
      "components": [{"type": "engine.Toggle", "fields": {"isOn": true}},
                     {"id": 9, "type": "Tallmoor.ToggleSetActiveOnObject", "fields": {
                       "objectDisplayedWhenEnabled": [{"ref": 1}, null],
                       "objectDisplayedWhenDisable": [{"ref": 2}]}}],
      "children": [{"id": 1, "name": "on", "active": false, "transform": {"type": "engine.RectTransform"}},
                   {"id": 2, "name": "off", "transform": {"type": "engine.RectTransform"}}]}})");
    auto* toggle = root->GetComponent<engine::Toggle>();
    auto* sw = root->GetComponent<ToggleSetActiveOnObject>();
    EXPECT_EQ(Shown(root), "on") << "applied when enabled";
    toggle->SetIsOn(false);
    EXPECT_EQ(Shown(root), "off");
    // The toggle's value is now on while the objects still show off. The disable and enable that
    // follow must read the value afresh to bring the two together.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(Shown(root), "off") << "no notice, no change";
    sw->SetEnabled(false);
    sw->SetEnabled(true);
    EXPECT_EQ(Shown(root), "on") << "catches up when enabled";

    // sw must not be used after this. The toggle lives on, and switching it off would show "off"
    // if the component's listener were still attached.
    engine::World::DestroyImmediate(sw);
    toggle->SetIsOn(false);
    EXPECT_EQ(Shown(root), "on") << "a destroyed switch no longer listens";
}

TEST_F(ToggleStateTest, ASwitchWithoutAToggleWarnsAndDoesNothing) {
    engine::GameObject* root = Build(R"({"root": {"name": "Bare",
      "components": [{"type": "Tallmoor.ToggleSetActiveOnObject", "fields": {"objectDisplayedWhenEnabled": [{"ref": 1}]}}],
      "children": [{"id": 1, "name": "on"}]}})");
    EXPECT_EQ(Shown(root), "on");
    // The whole list is compared, so a second warning or a different text fails as well.
    EXPECT_EQ(log.Messages(engine::LogType::Warning),
              (std::vector<std::string>{"[ToggleSetActiveOnObject] 'Bare' has no toggle; nothing is switched."}));
}

}  // namespace
}  // namespace Tallmoor
