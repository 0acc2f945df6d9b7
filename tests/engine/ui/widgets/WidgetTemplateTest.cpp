/*
 * Builds a form holding the widgets from one JSON template, then works each of them and reads the
 * results from a sink component on the form's root. References in the template are ids, which have
 * to resolve to the objects just built. The sink logs its own object's name with each call, so the
 * log also shows which form a listener belongs to. The calls are made in the order the final log
 * expects, and the last step repeats part of this on a copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "tests/engine/ui/widgets/WidgetTest.h"

namespace engine::testing {
namespace {

// Every widget with its fields, and listeners that take each event's own argument.
constexpr const char* FORM = R"({"root": {"id": 1, "name": "Form",
  "transform": {"type": "engine.RectTransform"},
  "components": [{"id": 2, "type": "Test.WidgetSink"},
                 {"type": "engine.EventSystem", "fields": {"pixelDragThreshold": 25}}],
  "children": [
    {"name": "Tabs", "components": [{"id": 10, "type": "engine.ToggleGroup", "fields": {"allowSwitchOff": true}}],
     "transform": {"type": "engine.RectTransform"},
     "children": [
       {"name": "Tab", "transform": {"type": "engine.RectTransform"},
        "components": [{"id": 11, "type": "engine.Image"},
                       {"type": "engine.Toggle", "fields": {"isOn": false, "group": {"ref": 10}, "graphic": {"ref": 11},
                          "interactable": false, "toggleTransition": 0,
                          "onValueChanged": [{"target": {"ref": 2}, "method": "SetFlag", "mode": "dynamic"}]}}]}]},
    {"name": "Volume", "transform": {"id": 20, "type": "engine.RectTransform"},
     "components": [{"type": "engine.Slider", "fields": {"minValue": 0, "maxValue": 10, "wholeNumbers": true,
                        "value": 42, "direction": 2, "handleRect": {"ref": 20},
                        "onValueChanged": [{"target": {"ref": 2}, "method": "SetProgress", "mode": "dynamic"}]}}]},
    {"name": "List", "transform": {"type": "engine.RectTransform"},
     "components": [{"type": "engine.ScrollRect", "fields": {"content": {"ref": 31}, "horizontal": false,
                        "movementType": 2, "elasticity": 0.2,
                        "onValueChanged": [{"target": {"ref": 2}, "method": "Ping", "mode": "dynamic"}]}}],
     "children": [{"name": "Content", "transform": {"id": 31, "type": "engine.RectTransform"}}]},
    {"name": "Name", "transform": {"type": "engine.RectTransform"},
     "components": [{"type": "engine.InputField", "fields": {"text": "Ann", "characterLimit": 8, "contentType": 0,
                        "textComponent": {"ref": 41},
                        "onEndEdit": [{"target": {"ref": 2}, "method": "Finish", "mode": "dynamic"}]}}],
     "children": [{"name": "Label", "transform": {"type": "engine.RectTransform"},
                   "components": [{"id": 41, "type": "engine.Text"}]}]},
    {"name": "Ok", "transform": {"type": "engine.RectTransform"},
     "components": [{"type": "engine.Button", "fields": {"interactable": false, "transition": 1,
                        "onClick": [{"target": {"ref": 2}, "method": "Ping"}]}}]}
  ]}})";

class WidgetTemplateTest : public WidgetTest {};

TEST_F(WidgetTemplateTest, TemplatesAuthorEveryWidgetAndItsEvents) {
    GameObject* form = Build(FORM);
    ASSERT_NE(form, nullptr);
    // Checked right after the build, so a warning here can only come from reading and building the
    // template or from the fixture before it.
    EXPECT_EQ(log.Count(LogType::Warning), 0u) << "every field is known";
    EXPECT_EQ(form->GetComponent<EventSystem>()->pixelDragThreshold(), 25);
    EXPECT_EQ(EventSystem::current(), system) << "the fixture's system came first";

    auto* toggle = Find(form, "Tabs/Tab")->GetComponent<Toggle>();
    // Id 10 has to lead to the very group component in this tree, not just to one of the right
    // type.
    EXPECT_EQ(toggle->group(), Find(form, "Tabs")->GetComponent<ToggleGroup>());
    EXPECT_FALSE(toggle->interactable());
    EXPECT_FALSE(toggle->graphic()->enabled()) << "off hides the check";
    // Interactable is false, yet this works: that flag holds back the pointer, not code. The
    // dynamic listener receives the new value, true.
    toggle->SetIsOn(true);

    auto* slider = Find(form, "Volume")->GetComponent<Slider>();
    // Authored as 42 with a maximum of 10.
    EXPECT_FLOAT_EQ(slider->value(), 10) << "the authored value is clamped";
    EXPECT_EQ(slider->direction(), Slider::Direction::BottomToTop);
    // Rounded to 2 because the template asks for whole numbers; the sink prints it through
    // std::to_string as 2.000000.
    slider->SetValue(2.4f);

    auto* scroll = Find(form, "List")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content(), Find(form, "List/Content")->transform());
    EXPECT_FALSE(scroll->horizontal());
    EXPECT_EQ(scroll->movementType(), ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->elasticity(), 0.2f);
    // Raises the event directly, so nothing has to scroll. The sink's Ping takes no parameter, and
    // the vector is simply left out.
    scroll->onValueChanged.Invoke({0.5f, 0.5f});

    auto* field = Find(form, "Name")->GetComponent<InputField>();
    EXPECT_EQ(field->textComponent()->text(), "Ann") << "the label shows the authored text";
    // The edit has to be active before the input below, so that there is one for the line break to
    // end.
    field->ActivateInputField();
    // Added after "Ann", this makes "Annette": 7 characters, within the limit of 8. The line break
    // is not kept in the text but ends the edit, which calls Finish.
    field->SetTextFromInput("ette\n");

    auto* ok = Find(form, "Ok")->GetComponent<Button>();
    EXPECT_EQ(ok->transition(), Selectable::Transition::ColorTint);
    // Authored as not interactable, and a click from code is refused in that state too, so this
    // must come before it.
    ok->SetInteractable(true);
    PointerEventData click(system);
    ok->OnPointerClick(click);

    // A vector reaches authored listeners as no argument.
    EXPECT_EQ(Take(),
              (Log{"Form.SetFlag true", "Form.SetProgress 2.000000", "Form.Ping", "Form.Finish Annette", "Form.Ping"}));

    // A copy keeps its authored listeners, pointed at the copy's own sink.
    GameObject* copy = Instantiate(form, root);
    // The copy was taken while the toggle was on, so this is a real change. One line under the
    // clone's name, and none under the original's, shows that the listener was moved to the new
    // sink.
    Find(copy, "Tabs/Tab")->GetComponent<Toggle>()->SetIsOn(false);
    EXPECT_EQ(Take(), (Log{"Form(Clone).SetFlag false"}));
    // The group reference is moved in the same way, to the copy's own group.
    EXPECT_EQ(Find(copy, "Tabs/Tab")->GetComponent<Toggle>()->group(), Find(copy, "Tabs")->GetComponent<ToggleGroup>());
}

}  // namespace
}  // namespace engine::testing
