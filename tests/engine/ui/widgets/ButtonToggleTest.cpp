/*
 * Drives buttons and toggles with simulated pointer presses and checks what their listeners
 * report. Listeners append lines to one shared event log; Take() hands back the lines so far and
 * empties it, so a check sees just what happened since the one before. Objects are laid out in
 * screen pixels, and the coordinates of a tap decide which of them it hits. In a group, one
 * toggle's change can turn another off, so the order of the log lines matters as much as their
 * text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "tests/engine/ui/widgets/WidgetTest.h"

namespace engine::testing {
namespace {

class ButtonTest : public WidgetTest {};

TEST_F(ButtonTest, AClickRunsEveryListenerInOrder) {
    GameObject* tree = Build(R"({"root": {"name": "Form", "transform": {"type": "engine.RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      "components": [{"id": 1, "type": "Test.WidgetSink"}],
      "children": [{"name": "Ok",
        "transform": {"type": "engine.RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [200, 100]}},
        "components": [{"type": "engine.Image"},
                       {"type": "engine.Button", "fields": {"onClick": [
                          {"target": {"ref": 1}, "method": "Ping"},
                          {"target": {"ref": 1}, "method": "Finish", "mode": "string", "arg": "ok"}]}}]}]}})");
    ASSERT_NE(tree, nullptr);
    auto* button = Find(tree, "Ok")->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->targetGraphic(), button->GetComponent<Graphic>()) << "the object's graphic by default";
    // Listeners from the template run first, in the order written there, then those added in code.
    // The expected log below depends on both halves of that rule.
    button->onClick.AddListener([] { EventLog().push_back("code 1"); });
    button->onClick.AddListener([] { EventLog().push_back("code 2"); });
    Tap(0, {50, 50});
    EXPECT_EQ(Take(), (Log{"Form.Ping", "Form.Finish ok", "code 1", "code 2"}));
    // A click needs its press and release on the same object: (50, 50) lies in the 200 x 100
    // button, (500, 500) does not.
    Down(0, {50, 50});
    Up(0, {500, 500});
    EXPECT_EQ(Take(), Log{}) << "released elsewhere";
}

TEST_F(ButtonTest, OnlyAnInteractableButtonClicks) {
    struct Case {
        const char* name;
        std::function<void(Button&, GameObject& panel)> change;
        // Clicks expected from one tap; the direct call further down must then add the same number
        // again.
        int clicks;
    };
    const Case cases[] = {
        {"interactable", [](Button&, GameObject&) {}, 1},
        {"not interactable", [](Button& b, GameObject&) { b.SetInteractable(false); }, 0},
        {"a canvas group above withdraws interaction",
         [](Button&, GameObject& panel) { panel.AddComponent<CanvasGroup>()->SetInteractable(false); }, 0},
        {"a disabled group has no say",
         [](Button&, GameObject& panel) {
             auto* g = panel.AddComponent<CanvasGroup>();
             g->SetInteractable(false);
             g->SetEnabled(false);
         },
         1},
        {"the button disabled", [](Button& b, GameObject&) { b.SetEnabled(false); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image* panel = Box("Panel", {0, 0, 500, 500});
        // The probe sits behind the button and would log a tap that got past it.
        ProbeOn<TapProbe>(panel);
        auto* button = Box("Button", {0, 0, 200, 100}, panel->transform())->gameObject()->AddComponent<Button>();
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        c.change(*button, *panel->gameObject());
        Tap(0, {50, 50});
        EXPECT_EQ(clicks, c.clicks);
        // Even a button that cannot be used takes the press: nothing behind it reacts.
        if (button->enabled()) {
            EXPECT_EQ(Take(), Log{});
        }
        PointerEventData data(system);
        // This skips the pointer's hit test, so the button itself has to check its state: 1 click
        // becomes 2, while 0 stays 0.
        button->OnPointerClick(data);
        EXPECT_EQ(clicks, c.clicks * 2) << "a click from code follows the same rule";
        // Removed at once, so that the next case's tap cannot land on this panel. The listener
        // also refers to this round's counter, which is about to go out of scope.
        DestroyImmediate(panel->gameObject());
        // The disabled case did not check the log, so anything the probe wrote there is dropped
        // before the next case.
        Take();
    }
}

class ToggleTest : public WidgetTest {
protected:
    // Builds a toggle whose check is a 20 x 20 child, inset by 10 pixels. The listener goes on
    // last, so nothing that happens during this setup is logged.
    Toggle* MakeToggle(const std::string& name, Rect r, ToggleGroup* group = nullptr) {
        Image* bg = Box(name, r);
        Image* check = Box(name + "Check", {r.x + 10, r.y + 10, 20, 20}, bg->transform());
        auto* t = bg->gameObject()->AddComponent<Toggle>();
        t->SetGraphic(check);
        if (group) t->SetGroup(group);
        t->onValueChanged.AddListener([name](bool on) { EventLog().push_back(name + (on ? " on" : " off")); });
        return t;
    }
};

TEST_F(ToggleTest, AClickFlipsTheValueAndTheCheck) {
    Toggle* t = MakeToggle("T", {0, 0, 100, 100});
    EXPECT_FALSE(t->graphic()->enabled()) << "off hides the check";
    Tap(0, {50, 50});
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(t->graphic()->enabled());
    Tap(0, {50, 50});
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(Take(), (Log{"T on", "T off"}));

    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->graphic()->enabled());
    t->SetIsOn(true);
    EXPECT_EQ(Take(), Log{}) << "no notice, and no change";
    t->SetInteractable(false);
    Tap(0, {50, 50});
    EXPECT_TRUE(t->isOn()) << "not interactable";
}

TEST_F(ToggleTest, AGroupKeepsOneToggleOn) {
    auto* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", {0, 0, 100, 100}, group);
    Toggle* b = MakeToggle("B", {200, 0, 100, 100}, group);
    Toggle* c = MakeToggle("C", {400, 0, 100, 100}, group);
    // Gives the group a frame to apply its rule that one toggle must be on; with none on, it picks
    // A.
    Frames(1);
    EXPECT_EQ(Take(), (Log{"A on"})) << "a group that may not be all off starts with its first";

    // B spans 200 to 300. The toggle that loses reports before the one that wins.
    Tap(0, {250, 50});
    EXPECT_EQ(Take(), (Log{"A off", "B on"}));
    Tap(0, {250, 50});
    EXPECT_TRUE(b->isOn()) << "the last one on stays on";
    EXPECT_EQ(Take(), Log{});
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{b}));

    c->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(b->isOn()) << "turned off quietly too";
    EXPECT_EQ(Take(), Log{});

    group->SetAllowSwitchOff(true);
    // C, spanning 400 to 500, is on since the quiet call above; the tap may now leave the group
    // with none on.
    Tap(0, {450, 50});
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(Take(), (Log{"C off"}));

    // A disabled toggle leaves the group until it comes back.
    a->SetIsOn(true);
    a->SetEnabled(false);
    // A is out of the group, so B leaves it alone and both are on for the moment.
    b->SetIsOn(true);
    EXPECT_TRUE(a->isOn());
    // A rejoins while on and wins over B, which is where the final "B off" in the log comes from.
    a->SetEnabled(true);
    EXPECT_FALSE(b->isOn()) << "coming back on turns the others off";
    EXPECT_EQ(Take(), (Log{"A on", "B on", "B off"}));
    group->SetAllTogglesOff(false);
    EXPECT_EQ(group->GetFirstActiveToggle(), nullptr);
}

}  // namespace
}  // namespace engine::testing
