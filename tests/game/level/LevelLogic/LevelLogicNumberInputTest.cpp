/*
 * Checks two number inputs of a level, a counter stepped by plus and minus and a keypad that
 * collects digits, by tapping their buttons in a loaded prefab. The fixture loads the prefab
 * before each test and expects a quiet log; tests that need other settings load it again with
 * overrides, given as object, component type, field and value. Press turns a string of keys into
 * taps. The events raised come back as journal lines, which are compared along with the number or
 * entry held and the text shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonNumberInput1.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonNumberInput2.h"
#include "tests/game/level/LevelLogic/LevelInputFixture.h"

namespace levellogic_test {
namespace {

using engine::LogType;
using namespace Tallmoor;

constexpr const char* COUNTER = "Tallmoor.LevelLogicButtonNumberInput1";
constexpr const char* KEYPAD = "Tallmoor.LevelLogicButtonNumberInput2";

class LevelLogicNumberInputTest : public LevelInputTest {
protected:
    void SetUp() override {
        LevelInputTest::SetUp();
        Load("LevelLogic_Numbers.prefab");
        EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0u)
            << "every authored field is known";
    }
    // Counter and Keypad look their component up on each call instead of keeping a pointer, so
    // they follow a test that loads the prefab again.
    LevelLogicButtonNumberInput1* Counter() const { return Get<LevelLogicButtonNumberInput1>("Counter"); }
    LevelLogicButtonNumberInput2* Keypad() const { return Get<LevelLogicButtonNumberInput2>("Keypad"); }
    // Taps the buttons named by one letter each: + - = on the counter, 0-9 E C on the keypad.
    void Press(const std::string& keys) {
        for (const char k : keys) {
            switch (k) {
                case '+': Tap("Counter/Plus"); break;
                case '-': Tap("Counter/Minus"); break;
                case '=': Tap("Counter/Enter"); break;
                case 'E': Tap("Keypad/KEnter"); break;
                case 'C': Tap("Keypad/KClear"); break;
                // A character without a case of its own is taken for a digit and becomes a path
                // such as Keypad/D7, so key strings may hold nothing but the keys listed above.
                default: Tap("Keypad/D" + std::string(1, k)); break;
            }
        }
    }
    std::string Shown() const { return Get<engine::Text>("Counter/Label")->text(); }
    bool Interactable(const std::string& button) const {
        return Get<engine::Button>("Counter/" + button)->interactable();
    }
};

TEST_F(LevelLogicNumberInputTest, TheCounterStepsWithinItsRangeAndConfirmsAgainstTheCorrectRange) {
    struct Case {
        const char* name;
        int defaultValue;
        std::vector<int> correct;
        const char* keys;
        Lines journal;
        int number;
    };
    // The number stays within 0 to 9. The in-range event belongs to the press, not to a change of
    // number: from 8 with range 9 to 9, the first plus reaches 9, the next two leave it there, and
    // all three journal a line. In the third case 5 goes 6, 7, 8, 7, so the range is met twice
    // before the confirm.
    const Case cases[] = {
        {"two plus reach 7", 5, {7, 7}, "++", {"in range"}, 7},
        {"a third plus leaves it, a confirm fails", 5, {7, 7}, "+++=", {"in range", "failure"}, 8},
        {"back down into it, a confirm succeeds", 5, {7, 7}, "+++-=", {"in range", "in range", "success"}, 7},
        {"the top holds; still in range each time", 8, {9, 9}, "+++", {"in range", "in range", "in range"}, 9},
        {"the bottom holds", 1, {7, 9}, "---=", {"failure"}, 0},
        {"a default above the range starts at the top", 12, {7, 7}, "=", {"failure"}, 9},
        {"a default below the range starts at the bottom", -3, {0, 0}, "=", {"success"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The default value is overridden as part of the load, so it is in place when the counter
        // is created. Starting inside the range journals nothing: the last case starts at 0 with
        // range 0 to 0 and yields the success line alone.
        Load("LevelLogic_Numbers.prefab",
             {{"Counter", COUNTER, "defaultValue", c.defaultValue}, {"Counter", COUNTER, "correctRange", c.correct}});
        Press(c.keys);
        EXPECT_EQ(TakeJournal(), c.journal);
        EXPECT_EQ(Counter()->number(), c.number);
        EXPECT_EQ(Shown(), std::to_string(c.number));
        EXPECT_EQ(Get<engine::RichTextLabel>("Counter/RichLabel")->text(), std::to_string(c.number)) << "both labels";
    }
}

TEST_F(LevelLogicNumberInputTest, AtTheBoundsPlusAndMinusStopBeingInteractable) {
    struct Case {
        int defaultValue;
        const char* keys;
        bool plus, minus;
    };
    // Starting at 9 with no key pressed already turns plus off, so the state is set at creation
    // and not just after a step. The last case goes 1, 0, 1: minus is switched off at 0 and must
    // come back once the number leaves the bound.
    const Case cases[] = {
        {5, "", true, true}, {8, "+", false, true}, {9, "", false, true}, {1, "-", true, false}, {1, "-+", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultValue);
        Load("LevelLogic_Numbers.prefab", {{"Counter", COUNTER, "defaultValue", c.defaultValue},
                                           {"Counter", COUNTER, "boundaryDisabledInteract", true}});
        Press(c.keys);
        EXPECT_EQ(Interactable("Plus"), c.plus);
        EXPECT_EQ(Interactable("Minus"), c.minus);
    }
    for (const bool flag : {true, false}) {
        Load("LevelLogic_Numbers.prefab", {{"Counter", COUNTER, "defaultValue", 9},
                                           {"Counter", COUNTER, "correctRange", {9, 9}},
                                           {"Counter", COUNTER, "boundaryDisabledInteract", flag}});
        // The counter is already at 9, inside its range. With the flag off the tap gets through
        // and raises the event again although the number cannot grow; with it on the tap never
        // reaches the counter.
        Press("+");
        EXPECT_EQ(TakeJournal(), flag ? Lines{} : Lines{"in range"}) << "a button at its bound takes no click";
        EXPECT_EQ(Interactable("Plus"), !flag);
    }
}

TEST_F(LevelLogicNumberInputTest, ADisabledCounterIgnoresEverythingButRevertAndRestartsAtItsDefault) {
    auto* counter = Counter();
    counter->Set(12);
    EXPECT_EQ(counter->number(), 9) << "set clamps";
    EXPECT_TRUE(Journal().empty()) << "and raises nothing";

    counter->SetEnabled(false);
    counter->Plus();
    counter->Minus();
    counter->Set(3);
    counter->Enter();
    // The taps repeat through the buttons what the calls above do directly, so both ways in are
    // covered.
    Press("+-=");
    EXPECT_EQ(counter->number(), 9);
    EXPECT_TRUE(Journal().empty());
    counter->Revert();
    EXPECT_EQ(counter->number(), 5) << "revert is not gated";
    // The counter is still disabled here, so the 2 is dropped and the 5 left by Revert stands.
    counter->Set(2);
    counter->SetEnabled(true);
    EXPECT_EQ(counter->number(), 5);
    EXPECT_EQ(Shown(), "5");
    Find("Counter")->SetActive(false);
    counter->Plus();
    EXPECT_EQ(counter->number(), 5) << "an inactive object gates too";
}

TEST_F(LevelLogicNumberInputTest, TheKeypadBuildsAnEntryUpToItsLengthAndConfirmsAgainstTheAnswer) {
    struct Case {
        const char* name;
        int maxLength;
        const char* correct;
        const char* keys;
        Lines journal;
        const char* entry;
    };
    // Reaching the answer journals "correct" at the digit that completes it, before any confirm;
    // the confirm then adds success or failure. An ignored digit does not raise "correct" again,
    // as 12345E shows. A maximum length of 0 still lets the first digit in, so 78 gives 7. With a
    // length of 2 the entry stops at 12 and can never equal 123.
    const Case cases[] = {
        {"the fourth digit meets the answer", 4, "1234", "1234", {"correct"}, "1234"},
        {"a fifth digit is ignored; confirm succeeds", 4, "1234", "12345E", {"correct", "success"}, "1234"},
        {"a wrong entry fails", 4, "1234", "1243E", {"failure"}, "1243"},
        {"clear starts over", 4, "1234", "99C1234E", {"correct", "success"}, "1234"},
        {"length 0 takes exactly one digit", 0, "7", "78E", {"correct", "success"}, "7"},
        {"an empty entry equals nothing", 4, "", "E", {"failure"}, ""},
        {"a longer answer is never met", 2, "123", "123E", {"failure"}, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("LevelLogic_Numbers.prefab",
             {{"Keypad", KEYPAD, "maxLength", c.maxLength}, {"Keypad", KEYPAD, "correct", c.correct}});
        Press(c.keys);
        EXPECT_EQ(TakeJournal(), c.journal);
        EXPECT_EQ(Keypad()->Number(), c.entry);
    }
}

TEST_F(LevelLogicNumberInputTest, TheEntryLabelShowsOnlyWhileTheEntryIsNotEmpty) {
    engine::GameObject* entry = Find("Keypad/Entry");
    EXPECT_FALSE(entry->activeSelf()) << "empty at creation";
    Press("42");
    EXPECT_TRUE(entry->activeSelf());
    EXPECT_EQ(entry->GetComponent<engine::Text>()->text(), "42");
    Press("C");
    EXPECT_FALSE(entry->activeSelf());
    Press("5");
    EXPECT_TRUE(entry->activeSelf());
    EXPECT_EQ(entry->GetComponent<engine::Text>()->text(), "5");

    Keypad()->SetNumber("1234");
    EXPECT_EQ(entry->GetComponent<engine::Text>()->text(), "5") << "replacing the entry leaves the label";
    // Typing 1234 would have journaled "correct" before the success. SetNumber raises no event, so
    // success stands alone.
    Press("E");
    EXPECT_EQ(TakeJournal(), Lines({"success"}));

    Keypad()->SetEnabled(false);
    // Clear and Add are called directly on the disabled keypad: the 1234 goes, then 3 is appended.
    Keypad()->Clear();
    Keypad()->Add(3);
    EXPECT_EQ(Keypad()->Number(), "3") << "not gated";
    Keypad()->SetEnabled(true);
    EXPECT_EQ(Keypad()->Number(), "") << "enabling empties it";
    EXPECT_FALSE(entry->activeSelf());
}

TEST_F(LevelLogicNumberInputTest, MissingButtonsAreOneWarningAndThePresentOnesStillWork) {
    // The digit list keeps its null in the middle, so a button's position in the list is its
    // digit: entry 0 types 0, entry 1 is absent and entry 2 types 2.
    Load("LevelLogic_Numbers.prefab", {{"Counter", COUNTER, "btnAdd", nullptr},
                                       {"Counter", COUNTER, "btnEnter", nullptr},
                                       {"Keypad", KEYPAD, "btnNumbers", {{{"ref", 30}}, nullptr, {{"ref", 32}}}},
                                       {"Keypad", KEYPAD, "btnClear", nullptr},
                                       {"Keypad", KEYPAD, "txtShow", nullptr}});
    // One warning comes from each component and names its absent buttons together, so a second
    // absent button on the same component does not add to the count.
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains("btnAdd, btnEnter"));
    EXPECT_TRUE(log.Contains("btnNumbers[1], btnClear"));

    // Plus has no button wired, so just the minus counts: 5 becomes 4.
    Press("+-+");
    EXPECT_EQ(Counter()->number(), 4);
    Press("01203");
    EXPECT_EQ(Keypad()->Number(), "020") << "digits 0 and 2 are there; 1 and those past the list are not";
    Press("E");
    EXPECT_EQ(TakeJournal(), Lines({"failure"}));
}

}  // namespace
}  // namespace levellogic_test
