/*
 * Exercises the base class shared by the forms through probe forms that journal their calls.
 * Opening a form puts it at the front of a static stack, raises the change event and sends a page
 * report; covering takes it out again, while closing and revealing leave the stack as it is. The
 * tests open and close forms by short labels, run frames so that loads land, then take the
 * recorded events, journal and reports. Taking empties a record, so each check sees only what
 * happened since the last one.
 */
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "tests/game/uiform/UIFormFixture.h"

namespace uiform_test {
namespace {

// A and C share the group "Base"; B is a popup ("Popup-Fill"); G is in "Base" with a close
// button, a close clip and two objects hidden while covered.
const std::map<std::string, std::string> FORMS{
    {"A", "UIForm_SelectLevel"}, {"B", "UIForm_Settings"}, {"C", "UIForm_CasualList"}, {"G", "UIForm_GameLevel"}};

// Turns short scripts into form calls, so the tables below can state whole sequences in one line.
class UIFormBaseLogicTest : public UIFormFixture {
protected:
    // "open A", "close B"; each step gets a frame so loads land.
    void Run(const std::vector<std::string>& script) {
        for (const std::string& step : script) {
            std::istringstream in(step);
            std::string verb, label;
            in >> verb >> label;
            // An unknown label throws here instead of silently opening nothing.
            const std::string& name = FORMS.at(label);
            if (verb == "open")
                Open(name);
            else
                UIFormHelper::CloseUIForm(name);
            Frames(1);
        }
    }
    // Both objects must be active, so false means at least one is hidden; tests for hiding look at
    // each object separately.
    static bool Shown(UIFormProbeLogic* g) {
        return g->onCoverHideObj.at(0)->activeSelf() && g->onCoverHideObj.at(1)->activeSelf();
    }
};

// One script with the stack and the events it must leave behind.
struct StackCase {
    std::vector<std::string> script;
    std::string stack;  // front first
    Lines events;
};
// Makes a failing case print its script instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const StackCase& c) { return os << testing::PrintToString(c.script); }

class StackTest : public UIFormBaseLogicTest, public testing::WithParamInterface<StackCase> {};

TEST_P(StackTest, FollowsOpensRefocusesAndCoversButNotClosesOrReveals) {
    const StackCase& c = GetParam();
    Run(c.script);
    EXPECT_EQ(Stack(), c.stack);
    // Labels are one letter long, so the first character of the stack is the form that must be
    // current.
    EXPECT_EQ(Label(UIFormBaseLogic::currentLogic()), c.stack.substr(0, 1));
    EXPECT_EQ(TakeEvents(), c.events);
}

// A popup does not cover A, as it lives in another group, so both stay in the stack. C shares A's
// group: opening it raises its change first, then A is covered and drops out, which leaves C
// alone.
INSTANTIATE_TEST_SUITE_P(
    Table, StackTest,
    testing::Values(StackCase{{"open A", "open B"}, "B A", {"change:A", "change:B"}},
                    // Closing neither pops the stack nor raises a change.
                    StackCase{{"open A", "open B", "close B"}, "B A", {"change:A", "change:B"}},
                    StackCase{{"open A", "open C"}, "C", {"change:A", "change:C", "cover:A"}},
                    // The reveal does not put A back.
                    StackCase{{"open A", "open C", "close C"}, "C", {"change:A", "change:C", "cover:A", "reveal:A"}},
                    StackCase{{"open A", "open B", "open A"}, "A B", {"change:A", "change:B", "change:A"}},
                    // Refocus: the group reveals A and covers C first, then A's open step runs again.
                    StackCase{{"open A", "open C", "open A"},
                              "A",
                              {"change:A", "change:C", "cover:A", "reveal:A", "cover:C", "change:A"}},
                    StackCase{{"open A", "open B", "open A", "open B", "open A"},
                              "A B",
                              {"change:A", "change:B", "change:A", "change:B", "change:A"}}));

TEST_F(UIFormBaseLogicTest, ChangeEventReadsTheCurrentFormWhenAskedAndIsOneObject) {
    // Asked before anything is opened, the event must answer with null.
    EXPECT_EQ(UIFormBaseLogic::changeEvent().CurrentLogic(), nullptr) << "empty stack";
    std::vector<const Tallmoor::Event*> raised;
    // Keeps addresses, not contents, so the two events can be compared for identity.
    Tallmoor::EventManager::Inst()->AddListener<Tallmoor::UIFormChangeEvent>(
        [&](Tallmoor::Event& e) { raised.push_back(&e); });
    Run({"open A", "open B"});
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0], raised[1]) << "the one change event is raised again";
    // The event holds no form of its own. It was last raised for B and reads the front of the
    // stack at this moment.
    EXPECT_EQ(Label(UIFormBaseLogic::changeEvent().CurrentLogic()), "B");
}

TEST_F(UIFormBaseLogicTest, CoverAndRevealRaiseOnlyOnAChangeOfTheMark) {
    Run({"open A", "open B"});
    // A is open and uncovered here, since B belongs to another group, so the marks can be driven
    // by hand.
    UIFormProbeLogic* a = Probe("UIForm_SelectLevel");
    TakeEvents();
    a->Reveal();
    EXPECT_TRUE(TakeEvents().empty()) << "a form that is not covered is not revealed";
    // Called twice to show that the second call finds the mark set and raises nothing.
    a->Cover();
    a->Cover();
    EXPECT_EQ(TakeEvents(), (Lines{"cover:A"}));
    EXPECT_TRUE(a->isCover);
    // Covering takes A out of the stack, although A itself was neither closed nor reopened.
    EXPECT_EQ(Stack(), "B");
    a->Reveal();
    a->Reveal();
    EXPECT_EQ(TakeEvents(), (Lines{"reveal:A"}));
    EXPECT_EQ(Stack(), "B") << "the reveal leaves the stack";
}

TEST_F(UIFormBaseLogicTest, CoverHidesTheObjectsAfterTheEventAndRevealShowsThem) {
    Run({"open G"});
    UIFormProbeLogic* g = Probe("UIForm_GameLevel");
    bool shownDuringCover = false;
    // Samples the objects from inside the event, the one moment at which the order of event and
    // hiding can be seen.
    Tallmoor::EventManager::Inst()->AddListener<Tallmoor::UIFormCoverEvent>(
        [&](Tallmoor::Event&) { shownDuringCover = Shown(g); });
    Run({"open C"});
    EXPECT_TRUE(shownDuringCover) << "listeners run before the objects are hidden";
    EXPECT_FALSE(g->onCoverHideObj[0]->activeSelf());
    EXPECT_FALSE(g->onCoverHideObj[1]->activeSelf());
    Run({"close C"});
    EXPECT_TRUE(Shown(g));
}

TEST_F(UIFormBaseLogicTest, ListenersMayOpenAndCloseFormsInsideTheEvents) {
    // Like the home navigation: close the popup when G is covered, open it when revealed.
    Run({"open G"});
    UIFormProbeLogic* g = Probe("UIForm_GameLevel");
    auto* bus = Tallmoor::EventManager::Inst();
    bus->AddListener<Tallmoor::UIFormCoverEvent>(
        [](Tallmoor::Event&) { UIFormHelper::CloseUIForm("UIForm_CasualList"); });
    // Opening C covers G, whose listener closes C at once, which in turn reveals G before its
    // cover step has ended.
    Run({"open C"});
    EXPECT_EQ(UIFormHelper::GetUIForm("UIForm_CasualList"), nullptr);
    EXPECT_EQ(framework::UI::GetUIGroup("Base")->CurrentUIForm(), g->UIForm());
    EXPECT_FALSE(g->isCover);
    // The cover step must check the mark again after its event, or it would hide the objects of a
    // form that is already revealed.
    EXPECT_TRUE(Shown(g)) << "revealed inside its own cover event: its objects stay shown";
    EXPECT_EQ(TakeEvents(), (Lines{"change:G", "change:C", "cover:G", "reveal:G"}));

    // Adds a second reaction to the same chain: the cover closes C, the reveal then opens B.
    bus->AddListener<Tallmoor::UIFormRevealEvent>([](Tallmoor::Event&) { Open("UIForm_Settings"); });
    Open("UIForm_CasualList");  // from the pool: covered again, closed again, revealed again
    Frames(2);
    EXPECT_NE(UIFormHelper::GetUIForm("UIForm_Settings"), nullptr) << "opened from the reveal listener";
    // C stays in the stack although it was closed by the listener, because closing does not remove
    // entries.
    EXPECT_EQ(Stack(), "B C");
}

TEST_F(UIFormBaseLogicTest, ADestroyedFormInTheStackReadsAsNone) {
    Run({"open A"});
    // Destroyed without being closed, so the stack still holds an entry whose object is gone.
    engine::World::Destroy(Probe("UIForm_SelectLevel")->gameObject());
    Frames(1);
    EXPECT_EQ(UIFormBaseLogic::currentLogic(), nullptr);
    EXPECT_EQ(UIFormBaseLogic::changeEvent().CurrentLogic(), nullptr);
    TakeAnalytics();
    Run({"open B"});
    // The next opening drops the dead entry and must work normally, page report included.
    EXPECT_EQ(Stack(), "B") << "the dead entry is gone";
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_page=设置弹窗"}));
}

TEST_F(UIFormBaseLogicTest, RefocusRunsTheOpenStepWithTheNewArgumentAndSendsAllPageAgain) {
    const int id = Open("UIForm_SelectLevel", "1");
    Frames(1);
    Run({"open B"});
    // Empties the three records, so what follows stems from the refocus alone.
    TakeJournal();
    TakeEvents();
    TakeAnalytics();

    // The form is still open, so the same id comes back. The open step runs within this call, with
    // the new argument and without a second init, and no frame is needed before checking.
    EXPECT_EQ(Open("UIForm_SelectLevel", "2"), id) << "the same opening";
    EXPECT_EQ(TakeJournal(), (Lines{"A.OnOpen(2)"}));
    EXPECT_EQ(TakeEvents(), (Lines{"change:A"}));
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_page=选择关卡界面"}));
    EXPECT_EQ(Stack(), "A B");
}

TEST_F(UIFormBaseLogicTest, AReopenedFormComesFromThePoolWithoutASecondInit) {
    Open("UIForm_SelectLevel", "1");
    Frames(1);
    // Holds on to the instance across the close, so it can be compared with the one that the
    // second opening returns.
    engine::Ref<UIFormProbeLogic> first(Probe("UIForm_SelectLevel"));
    UIFormHelper::CloseUIForm("UIForm_SelectLevel");
    // Set by hand after the close, to show that opening clears the mark even when no close clip
    // was running.
    first->SetIsClosing(true);
    Open("UIForm_SelectLevel", "2");
    // No frame passes between opening and checking: a pooled form needs no load.
    EXPECT_EQ(Probe("UIForm_SelectLevel"), first.Get()) << "open at once from the pool";
    EXPECT_FALSE(first->IsClosing()) << "every open clears it";
    EXPECT_EQ(TakeJournal(), (Lines{"A.OnInit(1)", "A.OnOpen(1)", "A.OnClose", "A.OnOpen(2)"}));
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_page=选择关卡界面", "all_page=选择关卡界面"}));
}

TEST_F(UIFormBaseLogicTest, AFormClosedWhileCoveredIsRevealedWhenItOpensAgain) {
    // C covers G, and G is then closed with its cover mark still set.
    Run({"open G", "open C", "close G"});
    UIFormProbeLogic* g = Probe("UIForm_GameLevel");
    EXPECT_EQ(g, nullptr) << "closed";
    Run({"close C"});
    TakeEvents();
    Run({"open G"});
    g = Probe("UIForm_GameLevel");
    ASSERT_NE(g, nullptr);
    // The change comes first, then the reveal that clears the old mark; without it the form would
    // open with its objects still hidden.
    EXPECT_EQ(TakeEvents(), (Lines{"change:G", "reveal:G"}));
    EXPECT_FALSE(g->isCover);
    EXPECT_TRUE(Shown(g));
}

TEST_F(UIFormBaseLogicTest, CloseButtonSendsAllButtonAndClosesAfterTheClipOnce) {
    Run({"open G"});
    UIFormProbeLogic* g = Probe("UIForm_GameLevel");
    auto* animation = g->GetComponent<engine::Animation>();
    TakeJournal();
    TakeAnalytics();

    g->btn_close->onClick.Invoke();
    EXPECT_TRUE(g->IsClosing());
    EXPECT_TRUE(animation->IsPlaying("uiform_close"));
    // Two steps of 0.1 s take the clip to 0.2 s, which is still before its end.
    Frames(2, 0.1f);
    g->btn_close->onClick.Invoke();  // during the clip: sent, but no second close
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_button=主线关卡界面-点击关闭", "all_button=主线关卡界面-点击关闭"}));
    EXPECT_NE(UIFormHelper::GetUIForm("UIForm_GameLevel"), nullptr) << "open while the clip plays";

    // Five more steps bring the total to 0.7 s, beyond the end of the clip, so the form must be
    // closed by now.
    Frames(5, 0.1f);
    EXPECT_EQ(UIFormHelper::GetUIForm("UIForm_GameLevel"), nullptr);
    EXPECT_FALSE(g->IsClosing());
    EXPECT_EQ(TakeJournal(), (Lines{"G.OnClose"}));
    // Another second passes, to catch a second close caused by the tap made during the clip.
    Frames(10, 0.1f);
    EXPECT_TRUE(TakeJournal().empty()) << "closed once";
}

TEST_F(UIFormBaseLogicTest, ACloseClipWithoutAnAnimationClosesAtOnce) {
    Open("UIForm_Gift");
    Frames(1);
    UIFormProbeLogic* gift = Probe("UIForm_Gift");
    // Makes sure a clip is really set, as otherwise the test would only show an ordinary close
    // without one.
    ASSERT_TRUE(gift->closeClip);
    gift->Close();
    EXPECT_EQ(UIFormHelper::GetUIForm("UIForm_Gift"), nullptr);
    // With nothing to play the clip, the form must not be left waiting in the closing state.
    EXPECT_FALSE(gift->IsClosing());
}

TEST_F(UIFormBaseLogicTest, AFormWithoutARowSendsNoPageAndTheBareCloseText) {
    // Opened by its asset path through the framework, because the form has no row in the table
    // that the helper could look up by name.
    const int id = framework::UI::OpenUIForm("Assets/ResourcesBundle/Prefabs/UIForm/UIForm_Unlisted.prefab", "Base");
    Frames(1);
    auto* logic = dynamic_cast<UIFormProbeLogic*>(UIFormHelper::GetUIFormLogic(id));
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->DisplayName(), "");
    EXPECT_TRUE(TakeAnalytics().empty());
    logic->btn_close->onClick.Invoke();
    // The display name is empty, so the line starts directly with the dash.
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_button=-点击关闭"}));
    EXPECT_EQ(UIFormHelper::GetUIForm(id), nullptr);
}

TEST_F(UIFormBaseLogicTest, AuthoredEventsCanCloseAndOpenFormsByName) {
    Run({"open A"});
    UIFormProbeLogic* a = Probe("UIForm_SelectLevel");
    const engine::TypeInfo& type = a->GetType();
    // Looks the methods up by name and kind of argument, as an authored event does, so a rename or
    // a changed signature fails here.
    const engine::MethodInfo* open = type.FindMethod("OpenUIForm", engine::ArgKind::String);
    const engine::MethodInfo* close = type.FindMethod("Close", engine::ArgKind::None);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(close, nullptr);
    open->invoke(*a, engine::Argument::String("UIForm_Settings"));
    Frames(1);
    EXPECT_EQ(Stack(), "B A");
    // Acts on A, which is not the front form: the method closes the form it is invoked on, not the
    // current one.
    close->invoke(*a, engine::Argument::None());
    EXPECT_EQ(UIFormHelper::GetUIForm("UIForm_SelectLevel"), nullptr);
}

TEST_F(UIFormBaseLogicTest, DelayRunsOnceOnGameTimeAndDiesWithTheOpenForm) {
    Run({"open A", "open B"});
    UIFormProbeLogic* a = Probe("UIForm_SelectLevel");
    UIFormProbeLogic* b = Probe("UIForm_Settings");
    Lines ran;
    // The later delay is added first, so the order of the results must follow the times and not
    // the calls.
    a->Delay([&] { ran.push_back("a1"); }, 0.5f);
    a->Delay([&] { ran.push_back("a2"); }, 0.25f);
    b->Delay([&] { ran.push_back("b"); }, 0.25f);
    // Closed before its delay is due, so b must be absent from all the results below.
    UIFormHelper::CloseUIForm("UIForm_Settings");

    engine::Time::SetTimeScale(0);
    Frames(10, 0.1f);
    EXPECT_TRUE(ran.empty()) << "frozen with the time scale";
    engine::Time::SetTimeScale(1);
    // Three steps of 0.1 s make 0.3 s, past 0.25 but short of 0.5, so only a2 is due. Had the
    // frozen second counted, a1 would have run too.
    Frames(3, 0.1f);
    EXPECT_EQ(ran, (Lines{"a2"}));
    Frames(10, 0.1f);
    EXPECT_EQ(ran, (Lines{"a2", "a1"})) << "once each; the closed form's never";
}

}  // namespace
}  // namespace uiform_test
