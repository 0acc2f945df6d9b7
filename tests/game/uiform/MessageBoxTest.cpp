/*
 * Opens the message box form with many kinds of argument and checks its texts, which buttons show
 * and what pressing them runs. The button actions append a word to one shared list, so a test can
 * tell which actions ran and in what order. Each table case first opens a fully filled box and
 * then reopens it with its own argument, which separates what an argument empties from what it
 * leaves alone. Two more tests change an open box through its chained setters and let an action
 * close the box from inside its own press.
 */
#include <any>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/Scripts/UIForm/UIFormMsgBoxLogic.h"
#include "game/tools/Callback.h"
#include "tests/game/uiform/UIFormFixture.h"

namespace uiform_test {
namespace {

using Tallmoor::UIFormMsgBoxLogic;
using Args = UIFormMsgBoxLogic::Args;

// Lives at namespace scope because a plain function such as PressedByFunction can capture nothing.
// SetUp and PressAll empty it.
std::vector<std::string> pressed;
void PressedByFunction() { pressed.push_back("function"); }

// Captures the word by value, so the action stays valid after the caller's string is gone; the box
// may hold it across a reopening.
UIFormMsgBoxLogic::Action Note(std::string what) {
    return [what] { pressed.push_back(what); };
}

class MessageBoxTest : public UIFormFixture {
protected:
    void SetUp() override {
        UIFormFixture::SetUp();
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        pressed.clear();
    }
    // Null once the box is closed, which AnActionMayCloseTheBox relies on.
    static UIFormMsgBoxLogic* Box() { return UIFormHelper::GetUIFormLogic<UIFormMsgBoxLogic>(); }
    // Opens (or refocuses) the box and lets its template land.
    UIFormMsgBoxLogic* Open(std::any argument) {
        UIFormHelper::OpenUIForm<UIFormMsgBoxLogic>(std::move(argument));
        Frames(1);
        return Box();
    }
    // Asks for inactive children too, since cases such as "Downloading 20%|OK||" read the label of
    // a button that is hidden.
    static std::string Label(const engine::Ref<engine::Button>& button) {
        return button->GetComponentInChildren<engine::Text>(true)->text();
    }
    // "desc|left label|right label|shown buttons", then each shown button pressed once.
    static std::string Look(UIFormMsgBoxLogic* box) {
        std::string shown;
        // Reads each button's own flag: both shown gives "LR", only the right one "R", none an
        // empty last field.
        if (box->btn_left->gameObject()->activeSelf()) shown += "L";
        if (box->btn_right->gameObject()->activeSelf()) shown += "R";
        return box->txt_desc->text() + "|" + Label(box->btn_left) + "|" + Label(box->btn_right) + "|" + shown;
    }
    static std::vector<std::string> PressAll(UIFormMsgBoxLogic* box) {
        // Invokes both events directly, even for a hidden button, so an old action left behind on
        // a hidden button would turn up in the list.
        pressed.clear();
        box->btn_left->onClick.Invoke();
        box->btn_right->onClick.Invoke();
        return pressed;
    }
};

struct ArgumentCase {
    std::string name;
    // A function rather than a value, so the argument is built inside the running test and not
    // while the table is set up.
    std::function<std::any()> argument;
    std::string look;
    std::vector<std::string> presses;
    // Cases that leave this out still assert that no warning was logged.
    size_t warnings = 0;
};
// GoogleTest prints the parameter through this operator when a case fails.
std::ostream& operator<<(std::ostream& os, const ArgumentCase& c) { return os << c.name; }

class MessageBoxArgumentTest : public MessageBoxTest, public testing::WithParamInterface<ArgumentCase> {};

// Each case reopens a box that showed everything, so what a short list empties shows.
TEST_P(MessageBoxArgumentTest, FillsTheBoxByPosition) {
    const ArgumentCase& c = GetParam();
    Open(Args{std::string("old"), std::string("old L"), Note("old left"), std::string("old R"), Note("old right")});
    // Drops what the first opening logged, so the warning count covers only the case's own
    // argument.
    log.Clear();
    UIFormMsgBoxLogic* box = Open(c.argument());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Look(box), c.look);
    EXPECT_EQ(PressAll(box), c.presses);
    EXPECT_EQ(log.Count(engine::LogType::Warning), c.warnings);
    EXPECT_NE(UIFormHelper::GetUIForm<UIFormMsgBoxLogic>(), nullptr) << "a press does not close the box";
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxArgumentTest,
    testing::Values(
        ArgumentCase{"Full",
                     [] {
                         // The positions are description, left label, left action, right label,
                         // right action.
                         return std::any(Args{std::string("Download?"), std::string("No"), Note("left"),
                                              std::string("Yes"), Note("right")});
                     },
                     "Download?|No|Yes|LR",
                     {"left", "right"}},
        ArgumentCase{"DescriptionAndLeftLabel",
                     [] {
                         // Positions three to five are missing, and missing means emptied: "old R"
                         // and both old actions go, so neither button shows.
                         return std::any(Args{std::string("Downloading 20%"), std::string("OK")});
                     },
                     "Downloading 20%|OK||",
                     {}},
        ArgumentCase{"Empty", [] { return std::any(Args{}); }, "|||", {}},
        ArgumentCase{"LeftActionNotAnAction",
                     [] {
                         // Text in an action's place counts as no action: the left button hides
                         // though its label "l" is set, and no warning is expected.
                         return std::any(Args{std::string("d"), std::string("l"), std::string("not an action"),
                                              std::string("r"), Note("right")});
                     },
                     "d|l|r|R",
                     {"right"}},
        ArgumentCase{"OtherActionKinds",
                     [] {
                         // A function pointer and a Callback work as actions too. Both labels are
                         // empty here, yet both buttons show, because showing depends on the
                         // action alone.
                         return std::any(Args{{}, {}, &PressedByFunction, {}, Tallmoor::Callback<void()>([] {
                                                  pressed.push_back("callback");
                                              })});
                     },
                     "|||LR",
                     {"function", "callback"}},
        ArgumentCase{"EmptyActionsAreNone",
                     [] {
                         // An action object that holds nothing to call hides its button just as a
                         // missing one does.
                         return std::any(Args{{}, {}, UIFormMsgBoxLogic::Action(), {}, Tallmoor::Callback<void()>()});
                     },
                     "|||",
                     {}},
        ArgumentCase{"TextForms",
                     [] {
                         // Values that are not strings are turned into text: 5 gives "5", true
                         // gives "True" with a capital, 0.5f gives "0.5".
                         return std::any(Args{5, true, {}, 0.5f});
                     },
                     "5|True|0.5|",
                     {}},
        ArgumentCase{"NonesAreEmpty",
                     [] {
                         // A null pointer and an optional without a value both give empty text,
                         // and without a warning.
                         return std::any(Args{nullptr, std::optional<std::string>(), {}, {}});
                     },
                     "|||",
                     {}},
        ArgumentCase{"AnActionHasNoTextForm",
                     [] {
                         // The action cannot become a description, so that text ends up empty with
                         // one warning; the entry after it is still read.
                         return std::any(Args{Note("x"), std::string("l")});
                     },
                     "|l||",
                     {},
                     1},
        ArgumentCase{"EntriesPastTheFifthIgnored",
                     [] {
                         // Both action places are empty, so a shown button would mean that the
                         // seventh entry had been used.
                         return std::any(Args{std::string("d"),
                                              std::string("l"),
                                              {},
                                              std::string("r"),
                                              {},
                                              std::string("sixth"),
                                              Note("seventh")});
                     },
                     "d|l|r|",
                     {}},
        // Not a list: the previous texts and actions stay, the buttons follow the actions.
        ArgumentCase{"NoArgument", [] { return std::any(); }, "old|old L|old R|LR", {"old left", "old right"}},
        ArgumentCase{
            "AText", [] { return std::any(std::string("text")); }, "old|old L|old R|LR", {"old left", "old right"}},
        ArgumentCase{"AListOfTexts",
                     [] {
                         // std::any matches exact types only, so a vector of strings is not taken
                         // for Args although it holds texts.
                         return std::any(std::vector<std::string>{"a", "b"});
                     },
                     "old|old L|old R|LR",
                     {"old left", "old right"}}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

TEST_F(MessageBoxTest, ChainedSettersFillAnOpenBox) {
    // As the download box does: a description and a label first, the action later.
    UIFormMsgBoxLogic* box = Open(Args{std::string("Downloading 0%"), std::string("OK")});
    EXPECT_EQ(Look(box), "Downloading 0%|OK||");
    // Each setter returns the box, so the whole chain compares equal to it. The button shows at
    // once, with no frame stepped in between.
    EXPECT_EQ(box->SetLeftAction(Note("sure"))->SetDesc("Downloading 50%"), box);
    EXPECT_EQ(Look(box), "Downloading 50%|OK||L");

    // A label set while its button is hidden is there when the button shows.
    EXPECT_EQ(box->SetRightDesc("Cancel")->SetRightAction(Note("cancel"))->SetLeftDesc("Sure"), box);
    EXPECT_EQ(Look(box), "Downloading 50%|Sure|Cancel|LR");
    EXPECT_EQ(PressAll(box), (std::vector<std::string>{"sure", "cancel"}));

    // An empty action hides the button again but leaves its label "Sure" in place.
    box->SetLeftAction({});
    EXPECT_EQ(Look(box), "Downloading 50%|Sure|Cancel|R");
    EXPECT_EQ(PressAll(box), (std::vector<std::string>{"cancel"})) << "a button without an action does nothing";
}

TEST_F(MessageBoxTest, AnActionMayCloseTheBox) {
    UIFormMsgBoxLogic* box = Open(Args{std::string("d"), std::string("OK"),
                                       std::function<void()>([] { UIFormHelper::CloseUIForm<UIFormMsgBoxLogic>(); })});
    // The action closes the form while the button's event is still running. No frame follows, so
    // the next check shows that the close takes effect at once; the form is looked up again
    // instead of going through the old pointer.
    box->btn_left->onClick.Invoke();
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_page=消息框弹窗"})) << "the box reports its page";
}

}  // namespace
}  // namespace uiform_test
