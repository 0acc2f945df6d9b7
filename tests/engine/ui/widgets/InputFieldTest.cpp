/*
 * Checks how an input field filters text and when it accepts typing. Text arrives either straight
 * through the field's methods or as simulated keyboard input, which reaches the field during a
 * frame and only while it has the focus. The listeners set up in the fixture log each change and
 * each end of an edit, so the tests can also tell that a rejected character raises no event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "tests/engine/ui/widgets/WidgetTest.h"

namespace engine::testing {
namespace {

class InputFieldTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Image* bg = Box("Field", {100, 100, 400, 80});
        label = Box("Text", {100, 100, 400, 80}, bg->transform())->gameObject()->AddComponent<Text>();
        label->SetRaycastTarget(false);
        field = bg->gameObject()->AddComponent<InputField>();
        field->SetTextComponent(label);
        field->onValueChanged.AddListener([](std::string s) { EventLog().push_back("changed " + s); });
        field->onEndEdit.AddListener([](std::string s) { EventLog().push_back("end " + s); });
    }

    InputField* field = nullptr;
    Text* label = nullptr;
};

TEST_F(InputFieldTest, TheContentTypeAndTheLimitFilterEveryCharacter) {
    using Type = InputField::ContentType;
    struct Case {
        Type type;
        int limit;
        const char* text;
        const char* expected;
    };
    // A limit of 0 means none. A minus is kept only in front, so "-12a3-4" loses its second one
    // along with the letter; a decimal keeps its first point alone; a pin drops even a
    // leading-digit minus.
    const Case cases[] = {
        {Type::Standard, 0, "héllo wörld", "héllo wörld"},
        {Type::Standard, 3, "héllo", "hél"},  // characters, not bytes
        {Type::Standard, 0, "two\nlines\t", "twolines"},
        {Type::IntegerNumber, 0, "-12a3-4", "-1234"},
        {Type::IntegerNumber, 4, "123456", "1234"},
        {Type::DecimalNumber, 0, "-1.5.2x", "-1.52"},
        {Type::Pin, 0, "4-2", "42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        field->SetTextWithoutNotify("");
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        field->SetText(c.text);
        EXPECT_EQ(field->text(), c.expected) << "set from code";
        // Typed text is added to what is already there, so the result of SetText has to go first.
        field->SetTextWithoutNotify("");
        field->SetTextFromInput(c.text);
        EXPECT_EQ(field->text(), c.expected) << "typed";
        EXPECT_EQ(label->text(), c.expected) << "shown";
    }
    // A negative limit is stored as 0, which means no limit.
    field->SetCharacterLimit(-5);
    EXPECT_EQ(field->characterLimit(), 0);
}

TEST_F(InputFieldTest, TypingGoesToTheFocusedFieldUntilTheEditEnds) {
    field->SetContentType(InputField::ContentType::IntegerNumber);
    field->SetCharacterLimit(3);
    // Input without a focused field is lost, not saved up: the 9 does not turn up after the tap
    // below.
    Input::TypeText("9");
    Frames(1);
    EXPECT_EQ(field->text(), "") << "not focused";

    Tap(0, {200, 140});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(system->currentSelectedGameObject(), field->gameObject());
    // Reported as 1, 12 and, after the backspace, 1 again; the x is refused without an event.
    Input::TypeText("12x\b");
    Frames(1);
    // The 3 and 4 fit, but 5 would be a fourth character and is dropped silently.
    Input::TypeText("345");
    Frames(1);
    EXPECT_EQ(field->text(), "134");
    EXPECT_EQ(Take(), (Log{"changed 1", "changed 12", "changed 1", "changed 13", "changed 134"}));
    Input::PressKey(KeyCode::Return);
    Frames(1);
    Input::ReleaseKey(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(Take(), (Log{"end 134"}));

    // A press elsewhere takes the selection, and with it the focus.
    Tap(0, {200, 140});
    // The text outlives the edit, so the backspace turns 134 into 13.
    Input::TypeText("\b");
    Frames(1);
    Tap(0, {900, 900});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(system->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(Take(), (Log{"changed 13", "end 13"}));

    field->SetInteractable(false);
    Tap(0, {200, 140});
    EXPECT_FALSE(field->isFocused()) << "not interactable";
}

}  // namespace
}  // namespace engine::testing
