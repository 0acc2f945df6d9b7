/*
 * Runs the UI through real frames of a test world and checks which steps a form goes through, in
 * which order, and what the rest of its group hears. The fixture sets up two groups, "Base" at
 * depth 1 and "Popup" at depth 2, and collects the open, failure and close events. Forms carry a
 * ProbeFormLogic that writes its steps to one static journal, which tests drain with Take and
 * compare as text. A fresh form needs a frame after the open call before it can be inspected,
 * while a pooled one is open when the call returns.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/event/EventPool.h"
#include "framework/ui/CloseUIFormCompleteEventArgs.h"
#include "framework/ui/DefaultUIFormHelper.h"
#include "framework/ui/DefaultUIGroupHelper.h"
#include "framework/ui/OpenUIFormFailureEventArgs.h"
#include "framework/ui/OpenUIFormSuccessEventArgs.h"
#include "framework/ui/UI.h"
#include "tests/framework/ui/ProbeFormLogic.h"
#include "tests/support/WorldTest.h"

namespace framework::testing {
namespace {

using Lines = std::vector<std::string>;

// The result is also the key for lookups by asset name, so "A" opens and finds
// "Assets/ResourcesBundle/Prefabs/UIForm/UIForm_A.prefab".
std::string Path(const std::string& name) { return "Assets/ResourcesBundle/Prefabs/UIForm/UIForm_" + name + ".prefab"; }

// The std::any must hold a std::string, because Text casts to exactly that type; a bare literal
// would be stored as a const char* and read back as empty.
std::any Arg(const std::string& text) { return std::any(text); }

// One record type serves all three events. A field that an event's handler does not fill keeps its
// empty or zero default.
struct Heard {
    int serialId = 0;
    std::string assetName;
    std::string groupName;
    std::string argument;
    engine::Ref<UIForm> form;
};

// The pointer form of any_cast gives null on an empty any or another type instead of throwing, so
// such an argument reads as an empty string.
std::string Text(const std::any& a) {
    const auto* s = std::any_cast<std::string>(&a);
    return s ? *s : std::string();
}

// The helpers below are public because the order cases call them from lambdas that are not members
// of the fixture.
class UIFormTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::AssetDatabase::SetRoot(std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/assets");
        ProbeFormLogic::Clear();
        ASSERT_TRUE(UI::AddUIGroup("Base", 1));
        ASSERT_TRUE(UI::AddUIGroup("Popup", 2));
        EventPool::Subscribe(EventId<OpenUIFormSuccessEventArgs>(), [this](const void*, const GameEventArgs& e) {
            const auto& a = static_cast<const OpenUIFormSuccessEventArgs&>(e);
            // The success event hands over the form itself, so the id is read from it, with 0
            // standing for no form. The two names stay empty in this record.
            opened.push_back({a.uiForm ? a.uiForm->SerialId() : 0, {}, {}, Text(a.userData), a.uiForm});
        });
        EventPool::Subscribe(EventId<OpenUIFormFailureEventArgs>(), [this](const void*, const GameEventArgs& e) {
            const auto& a = static_cast<const OpenUIFormFailureEventArgs&>(e);
            failed.push_back({a.serialId, a.uiFormAssetName, a.uiGroupName, Text(a.userData), {}});
        });
        EventPool::Subscribe(EventId<CloseUIFormCompleteEventArgs>(), [this](const void*, const GameEventArgs& e) {
            const auto& a = static_cast<const CloseUIFormCompleteEventArgs&>(e);
            closed.push_back({a.serialId, a.uiFormAssetName, a.uiGroupName, Text(a.userData), {}});
        });
    }
    void TearDown() override {
        ProbeFormLogic::Clear();
        WorldTest::TearDown();
    }

public:
    // Returns the serial id at once, whether or not the form is open yet. The argument is wrapped
    // even when empty; the journal then shows a plain "A.OnInit" without parentheses.
    static int Open(const std::string& name, const std::string& group = "Base", bool pause = false,
                    const std::string& arg = {}) {
        return UI::OpenUIForm(Path(name), group, 0, pause, Arg(arg));
    }
    // Opens and lets the load land.
    int OpenNow(const std::string& name, const std::string& group = "Base", bool pause = false,
                const std::string& arg = {}) {
        const int id = Open(name, group, pause, arg);
        // One frame is enough for a load to finish. A pooled form is open already, so for it this
        // is just an ordinary update frame.
        Frames(1);
        EXPECT_TRUE(UI::HasUIForm(id)) << name << " did not open";
        return id;
    }
    void Step() { Frames(1); }
    // Null means either that no form with this id is open or that its logic is no probe. Tests
    // that dereference the result must have opened a probe form first.
    static ProbeFormLogic* Probe(int serialId) {
        UIForm* form = UI::GetUIForm(serialId);
        return form ? dynamic_cast<ProbeFormLogic*>(form->Logic()) : nullptr;
    }
    // Reads and empties the journal in one move, so the next comparison sees only steps that ran
    // after this call.
    static Lines Take() { return std::exchange(ProbeFormLogic::journal, {}); }
    // Gives an empty string when the group has no form or its top form has no probe. The group
    // itself must exist.
    static std::string TopOf(const std::string& group) {
        UIForm* top = UI::GetUIGroup(group)->CurrentUIForm();
        auto* probe = top ? dynamic_cast<ProbeFormLogic*>(top->Logic()) : nullptr;
        return probe ? probe->label : std::string();
    }

    std::vector<Heard> opened, failed, closed;
};

TEST_F(UIFormTest, OpensOnALaterFrameUnderItsGroupWithASerialIdPerOpening) {
    const int id = Open("A", "Base", false, "hello");
    // The id is valid for questions before the form exists: the load is pending, so GetUIForm
    // still answers null and no step has run.
    EXPECT_TRUE(UI::IsLoadingUIForm(id));
    EXPECT_TRUE(UI::IsLoadingUIForm(Path("A")));
    EXPECT_EQ(UI::GetUIForm(id), nullptr) << "not before the load answers";
    EXPECT_TRUE(ProbeFormLogic::journal.empty());

    Frames(1);
    EXPECT_FALSE(UI::IsLoadingUIForm(id));
    UIForm* form = UI::GetUIForm(id);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SerialId(), id);
    EXPECT_EQ(form->UIFormAssetName(), Path("A"));
    EXPECT_EQ(form->UIGroup(), UI::GetUIGroup("Base"));
    // The instance is named after its prefab with "(Clone)" added.
    EXPECT_EQ(form->gameObject()->name(), "UIForm_A(Clone)");
    EXPECT_EQ(form->transform()->parent(), UI::GetUIGroup("Base")->Root()->transform());
    ASSERT_NE(form->Logic(), nullptr);
    EXPECT_EQ(form->Logic()->UIForm(), form);
    EXPECT_EQ(form->Logic()->CachedTransform(), form->transform());
    EXPECT_TRUE(form->Logic()->Available());
    EXPECT_TRUE(form->Logic()->Visible());
    // The argument reaches OnInit and OnOpen alone; resume and reveal follow because the new form
    // is on top of an unpaused group.
    EXPECT_EQ(Take(), (Lines{"A.OnInit(hello)", "A.OnOpen(hello)", "A.OnResume", "A.OnReveal"}));

    Frames(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].serialId, id);
    EXPECT_EQ(opened[0].argument, "hello");

    // Every opening takes the next id, a refocus keeps the form's.
    const int b = Open("B");
    const int c = Open("C", "Popup");
    EXPECT_EQ(b, id + 1);
    EXPECT_EQ(c, id + 2);
    Frames(1);
    // The refocus must not use up an id. With A as n, B is n+1 and C is n+2, so the reopening
    // below can get n+3 only if nothing was taken here.
    UI::RefocusUIForm(form);
    EXPECT_EQ(form->SerialId(), id);
    UI::CloseUIForm(id);
    EXPECT_EQ(Open("A"), id + 3) << "a reopening from the pool gets a new id";
}

TEST_F(UIFormTest, AClosedInstanceIsReusedWithoutASecondInit) {
    const int first = OpenNow("A", "Base", false, "one");
    // Kept across the close so that the second opening can be compared with this very object.
    const engine::Ref<engine::GameObject> object = UI::GetUIForm(first)->gameObject();
    Take();

    UI::CloseUIForm(first, Arg("bye"));
    // No frame runs between the close and this check: pausing, closing and recycling all happen
    // inside the CloseUIForm call.
    EXPECT_EQ(Take(), (Lines{"A.OnPause", "A.OnClose", "A.OnRecycle"}));
    EXPECT_FALSE(object->activeSelf()) << "closing hides the form";
    EXPECT_FALSE(UI::HasUIForm(first));
    EXPECT_EQ(UI::ClosedInstanceCount(), 1u);

    const int second = Open("A", "Base", false, "two");
    EXPECT_FALSE(UI::IsLoadingUIForm(second)) << "a pooled instance opens at once";
    // OnInit is missing because it runs once for an instance, not once for an opening. The new
    // argument therefore arrives through OnOpen alone.
    EXPECT_EQ(Take(), (Lines{"A.OnOpen(two)", "A.OnResume", "A.OnReveal"}));
    ASSERT_NE(UI::GetUIForm(second), nullptr);
    EXPECT_EQ(UI::GetUIForm(second)->gameObject(), object.Get());
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(UI::ClosedInstanceCount(), 0u);

    Frames(1);
    // The close event carries the id and names as values, so a listener can tell which form it was
    // after the form has left its group.
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].serialId, first);
    EXPECT_EQ(closed[0].assetName, Path("A"));
    EXPECT_EQ(closed[0].groupName, "Base");
    EXPECT_EQ(closed[0].argument, "bye");
}

// Cover, reveal, pause and resume, in order, for the last step of each case.
struct OrderCase {
    // Also becomes the test's name suffix, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Brings the group to its starting state; the journal lines it causes are thrown away before
    // act runs.
    std::function<void(UIFormTest&)> setup;
    std::function<void(UIFormTest&)> act;
    Lines expected;
    std::string top;  // of "Base" afterwards
};

// gtest finds this by argument lookup and prints a failing case by its name instead of dumping the
// struct's bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class UIFormOrderTest : public UIFormTest, public ::testing::WithParamInterface<OrderCase> {};

// Looks the form up when the lambda runs, since the table is built before any serial id exists. It
// is null while no such form is open.
UIForm* Form(const std::string& name) { return UI::GetUIForm(Path(name)); }

// Two rules explain most rows. A form that gets another above it in its group is covered, and it
// is paused as well only if a form above was opened with the pause flag. A newly opened form
// finishes its own steps before the forms below hear of it.
const OrderCase kOrderCases[] = {
    {"OpenCoversTheOldTopAfterTheNewOpen",
     [](UIFormTest& t) { t.OpenNow("A"); },
     [](UIFormTest& t) { t.OpenNow("B"); },
     {"B.OnInit", "B.OnOpen", "B.OnResume", "B.OnReveal", "A.OnCover"},
     "B"},
    {"APausingFormPausesWhatItCovers",
     [](UIFormTest& t) { t.OpenNow("A"); },
     [](UIFormTest& t) { t.OpenNow("B", "Base", true); },
     {"B.OnInit", "B.OnOpen", "B.OnResume", "B.OnReveal", "A.OnCover", "A.OnPause"},
     "B"},
    {"AThirdFormCoversOnlyTheOneBelow",
     [](UIFormTest& t) {
         // A is already covered and paused by B, so C's arrival changes nothing for it. C does not
         // pause, so B is covered but keeps running.
         t.OpenNow("A");
         t.OpenNow("B", "Base", true);
     },
     [](UIFormTest& t) { t.OpenNow("C"); },
     {"C.OnInit", "C.OnOpen", "C.OnResume", "C.OnReveal", "B.OnCover"},
     "C"},
    {"ClosingTheTopRevealsTheNext",
     [](UIFormTest& t) {
         // A stays silent when C closes, because B still covers and pauses it. C is recycled last,
         // after the group has settled.
         t.OpenNow("A");
         t.OpenNow("B", "Base", true);
         t.OpenNow("C");
     },
     [](UIFormTest&) { UI::CloseUIForm(Form("C")); },
     {"C.OnPause", "C.OnClose", "B.OnReveal", "C.OnRecycle"},
     "B"},
    {"ClosingAPausingFormResumesWhatItCovered",
     [](UIFormTest& t) {
         // A was both paused and covered, and gets the two undone in the order resume, then
         // reveal.
         t.OpenNow("A");
         t.OpenNow("B", "Base", true);
     },
     [](UIFormTest&) { UI::CloseUIForm(Form("B")); },
     {"B.OnPause", "B.OnClose", "A.OnResume", "A.OnReveal", "B.OnRecycle"},
     "A"},
    {"ClosingACoveredFormTouchesNoOther",
     [](UIFormTest& t) {
         // A was covered already, so closing it adds only its own pause, close and recycle. B was
         // on top before and stays there.
         t.OpenNow("A");
         t.OpenNow("B");
     },
     [](UIFormTest&) { UI::CloseUIForm(Form("A")); },
     {"A.OnPause", "A.OnClose", "A.OnRecycle"},
     "B"},
    {"FormsOfAnotherGroupAreNotCovered",
     [](UIFormTest& t) { t.OpenNow("A"); },
     [](UIFormTest& t) { t.OpenNow("B", "Popup", true); },
     {"B.OnInit", "B.OnOpen", "B.OnResume", "B.OnReveal"},
     "A"},
    {"APausedGroupCoversAndPausesItsTop",
     [](UIFormTest& t) { t.OpenNow("A"); },
     [](UIFormTest&) { UI::GetUIGroup("Base")->SetPause(true); },
     {"A.OnCover", "A.OnPause"},
     "A"},
    {"RefocusRevealsAndCoversBeforeItsOwnStep",
     [](UIFormTest& t) {
         // A comes back on top and is resumed and revealed before B is covered. B is not paused,
         // because A was opened without the pause flag, and OnRefocus runs once the group has
         // settled.
         t.OpenNow("A");
         t.OpenNow("B", "Base", true);
     },
     [](UIFormTest&) { UI::RefocusUIForm(Form("A"), Arg("again")); },
     {"A.OnResume", "A.OnReveal", "B.OnCover", "A.OnRefocus(again)"},
     "A"},
    {"ACoverListenerClosesTheNewTop",
     [](UIFormTest& t) { t.OpenNow("A"); },
     [](UIFormTest& t) {
         // The reaction runs inside A.OnCover, while the group is still working through B's
         // opening. The nested close must leave A revealed again.
         ProbeFormLogic::reactions["A.OnCover"] = [] { UI::CloseUIForm(Form("B")); };
         // OpenNow would report a failure here, since it expects the form to be open after the
         // frame and B has been closed by then.
         UIFormTest::Open("B");
         t.Step();
     },
     {"B.OnInit", "B.OnOpen", "B.OnResume", "B.OnReveal", "A.OnCover", "B.OnPause", "B.OnClose", "A.OnReveal",
      "B.OnRecycle"},
     "A"},
    // The walk that ran the cover must not go on to pause B from its stale snapshot.
    {"ACoverListenerClosesAPausingTop",
     [](UIFormTest& t) {
         t.OpenNow("A");
         t.OpenNow("B", "Base", true);
     },
     [](UIFormTest& t) {
         // C was opened as a pausing form, yet the expected lines hold no B.OnPause: C is gone
         // before the pause would be due.
         ProbeFormLogic::reactions["B.OnCover"] = [] { UI::CloseUIForm(Form("C")); };
         UIFormTest::Open("C", "Base", true);
         t.Step();
     },
     {"C.OnInit", "C.OnOpen", "C.OnResume", "C.OnReveal", "B.OnCover", "C.OnPause", "C.OnClose", "B.OnReveal",
      "C.OnRecycle"},
     "B"},
    {"ARevealListenerOpensAPooledForm",
     [](UIFormTest& t) {
         t.OpenNow("A");
         t.OpenNow("C");
         // Leaves an instance of C in the pool, so that the reaction's Open takes effect inside
         // A.OnReveal. A fresh load would land only on a later frame.
         UI::CloseUIForm(Form("C"));
         t.OpenNow("B");
     },
     [](UIFormTest&) {
         ProbeFormLogic::reactions["A.OnReveal"] = [] { UIFormTest::Open("C"); };
         UI::CloseUIForm(Form("B"));
     },
     {"B.OnPause", "B.OnClose", "A.OnReveal", "C.OnOpen", "C.OnResume", "C.OnReveal", "A.OnCover", "B.OnRecycle"},
     "C"},
    {"ARevealListenerClosesTheRevealedForm",
     [](UIFormTest& t) {
         t.OpenNow("A");
         t.OpenNow("B");
         t.OpenNow("C");
     },
     [](UIFormTest&) {
         // B closes itself while being revealed, so the reveal passes on to A. The inner close
         // finishes first, which is why B is recycled before C.
         ProbeFormLogic::reactions["B.OnReveal"] = [] { UI::CloseUIForm(Form("B")); };
         UI::CloseUIForm(Form("C"));
     },
     {"C.OnPause", "C.OnClose", "B.OnReveal", "B.OnPause", "B.OnClose", "A.OnReveal", "B.OnRecycle", "C.OnRecycle"},
     "A"},
};

TEST_P(UIFormOrderTest, StepsRunInOrder) {
    const OrderCase& c = GetParam();
    c.setup(*this);
    // Drops the lines of the setup, leaving only those of the act to compare.
    Take();
    c.act(*this);
    EXPECT_EQ(Take(), c.expected);
    EXPECT_EQ(TopOf("Base"), c.top);
}

INSTANTIATE_TEST_SUITE_P(Cases, UIFormOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(UIFormTest, ListenersThatKeepChangingTheGroupCannotHangIt) {
    OpenNow("A");
    // Both are declared before either is assigned, because each lambda refers to its own
    // std::function in order to register itself again.
    std::function<void()> refocusA, refocusB;
    refocusA = [&] {
        // Registered again before the refocus, since that call can lead to the next cover of A
        // before it returns.
        ProbeFormLogic::reactions["A.OnCover"] = refocusA;
        UI::RefocusUIForm(Form("A"));
    };
    refocusB = [&] {
        ProbeFormLogic::reactions["B.OnCover"] = refocusB;
        UI::RefocusUIForm(Form("B"));
    };
    ProbeFormLogic::reactions["A.OnCover"] = refocusA;
    ProbeFormLogic::reactions["B.OnCover"] = refocusB;
    // B covers A, A refocuses and covers B, B refocuses and covers A, and so on. Without a limit
    // on the rounds this call would not return.
    OpenNow("B");
    // Stops the exchange and drops the stored copies, which refer to locals of this test.
    ProbeFormLogic::reactions.clear();
    EXPECT_TRUE(log.Contains("kept changing")) << "the refresh gave up with a warning";
    // Both forms are still in the group, neither lost nor entered twice by the repeated moves.
    EXPECT_EQ(UI::GetUIGroup("Base")->UIFormCount(), 2);
}

TEST_F(UIFormTest, OpenFormsUpdateWithScaledAndRealTimeUnlessPaused) {
    const int a = OpenNow("A");
    const int b = OpenNow("B", "Base", true);
    const int c = OpenNow("C", "Popup");
    // A may have updated before B paused it, so the check below compares with this count rather
    // than with zero.
    const int aUpdates = Probe(a)->updates;
    engine::Time::SetTimeScale(0);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(Probe(b)->lastElapse, 0) << "scaled time stands still";
    EXPECT_FLOAT_EQ(Probe(b)->lastRealElapse, 0.25f);
    EXPECT_FLOAT_EQ(Probe(c)->lastRealElapse, 0.25f);
    EXPECT_EQ(Probe(a)->updates, aUpdates) << "a paused form does not update";
    engine::Time::SetTimeScale(2);
    Frames(1, 0.25f);
    // A frame of 0.25 seconds at scale 2 gives 0.5 scaled seconds, while the real time stays 0.25.
    EXPECT_FLOAT_EQ(Probe(b)->lastElapse, 0.5f);
    EXPECT_FLOAT_EQ(Probe(b)->lastRealElapse, 0.25f);
}

TEST_F(UIFormTest, FindsLoadedFormsBySerialIdAssetAndAll) {
    const int a = OpenNow("A");
    const int b = OpenNow("B");
    const int a2 = OpenNow("A", "Popup");  // A is open: a second instance
    EXPECT_NE(UI::GetUIForm(a), UI::GetUIForm(a2));
    EXPECT_EQ(UI::GetUIForm(Path("A")), UI::GetUIForm(a)) << "groups in order";
    EXPECT_EQ(UI::GetUIForms(Path("A")), (std::vector<UIForm*>{UI::GetUIForm(a), UI::GetUIForm(a2)}));
    // B was opened after A and so leads "Base"; "Popup" comes after the whole of "Base".
    EXPECT_EQ(UI::GetAllLoadedUIForms(), (std::vector<UIForm*>{UI::GetUIForm(b), UI::GetUIForm(a), UI::GetUIForm(a2)}))
        << "each group top first";
    EXPECT_TRUE(UI::HasUIForm(Path("B")));
    EXPECT_TRUE(UI::IsValidUIForm(UI::GetUIForm(b)));
    // Ids rise by one for an opening, so this one has not been handed out.
    EXPECT_EQ(UI::GetUIForm(a2 + 100), nullptr);
    EXPECT_EQ(UI::GetUIForm(Path("Plain")), nullptr);

    UIForm* formB = UI::GetUIForm(b);
    UI::CloseUIForm(b);
    EXPECT_FALSE(UI::HasUIForm(b));
    EXPECT_FALSE(UI::HasUIForm(Path("B")));
    EXPECT_FALSE(UI::IsValidUIForm(formB));
    EXPECT_EQ(UI::GetAllLoadedUIForms().size(), 2u);
    UI::CloseAllLoadedUIForms();
    EXPECT_TRUE(UI::GetAllLoadedUIForms().empty());
    // B was closed by itself and the two instances of A together, which makes three in the pool.
    EXPECT_EQ(UI::ClosedInstanceCount(), 3u);
}

TEST_F(UIFormTest, CancelledLoadsNeverOpenAndGiveTheirAssetBack) {
    const int a = Open("A");
    const int b = Open("B", "Popup");
    EXPECT_EQ(UI::GetAllLoadingUIFormSerialIds(), (std::vector<int>{a, b}));
    UI::CloseAllLoadingUIForms();
    EXPECT_FALSE(UI::IsLoadingUIForm(a));
    EXPECT_FALSE(UI::IsLoadingUIForm(Path("B")));
    // Gives the cancelled loads time to answer, so the checks below also cover an answer that
    // comes after the cancel.
    Frames(2);
    EXPECT_TRUE(ProbeFormLogic::journal.empty());
    EXPECT_TRUE(UI::GetAllLoadedUIForms().empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(failed.empty()) << "a cancelled load is no failure";
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(Path("A")), nullptr);
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(Path("B")), nullptr);

    // Cancel and ask again in the same frame: the form opens once, with the later argument.
    const int first = Open("A", "Base", false, "first");
    UI::CloseAllLoadingUIForms();
    const int second = Open("A", "Base", false, "second");
    Frames(1);
    // The cancelled request leaves no trace: "first" appears in no step, and the asset makes one
    // form, not two.
    EXPECT_EQ(Take(), (Lines{"A.OnInit(second)", "A.OnOpen(second)", "A.OnResume", "A.OnReveal"}));
    EXPECT_EQ(UI::GetUIForms(Path("A")).size(), 1u);
    EXPECT_EQ(UI::GetUIForm(first), nullptr);
    EXPECT_NE(UI::GetUIForm(second), nullptr);

    // Closing one loading form by its id cancels that one only.
    const int c = Open("C");
    const int b2 = Open("B", "Popup");
    UI::CloseUIForm(c);
    Frames(1);
    EXPECT_FALSE(UI::HasUIForm(c));
    EXPECT_TRUE(UI::HasUIForm(b2));
}

TEST_F(UIFormTest, AFailedOpenIsAFailureEventAndAWarning) {
    struct Row {
        std::string asset, group, error;
    };
    // The rows fail at different points: no such asset, no such group, no asset name at all, and
    // an asset that loads but is nothing a form can be made from.
    const Row rows[] = {
        {Path("Missing"), "Base", "NotExist"},
        {Path("A"), "Nowhere", "UI group 'Nowhere' is not exist."},
        {"", "Base", "UI form asset name is invalid."},
        {"Assets/ResourcesBundle/Data/Levels.json", "Base", "Can not instantiate UI form."},
    };
    for (const Row& row : rows) {
        // Events and log are emptied for each row, so that the count of exactly one failure
        // belongs to this row alone.
        failed.clear();
        log.Clear();
        // A refused request still gets an id, which the failure event repeats so that the caller
        // can match the two.
        const int id = UI::OpenUIForm(row.asset, row.group, 0, false, Arg("x"));
        Frames(2);
        EXPECT_FALSE(UI::IsLoadingUIForm(id)) << row.asset;
        EXPECT_EQ(UI::GetUIForm(id), nullptr) << row.asset;
        ASSERT_EQ(failed.size(), 1u) << row.asset;
        EXPECT_EQ(failed[0].serialId, id);
        EXPECT_EQ(failed[0].assetName, row.asset);
        EXPECT_EQ(failed[0].groupName, row.group);
        EXPECT_EQ(failed[0].argument, "x");
        EXPECT_TRUE(log.Contains(row.error)) << row.asset;
        EXPECT_GE(log.Count(engine::LogType::Warning), 1u) << row.asset;
    }
    EXPECT_TRUE(ProbeFormLogic::journal.empty());
    EXPECT_EQ(engine::AssetDatabase::FindLoaded("Assets/ResourcesBundle/Data/Levels.json"), nullptr)
        << "an asset that made no form goes back";
}

TEST_F(UIFormTest, ClosingOrRefocusingWhatIsNotOpenOnlyWarns) {
    const int a = OpenNow("A");
    UIForm* form = UI::GetUIForm(a);
    UI::CloseUIForm(a);
    Take();
    log.Clear();
    UI::CloseUIForm(a);
    UI::CloseUIForm(form);
    UI::CloseUIForm(nullptr);
    UI::RefocusUIForm(form);
    // One warning for each of the four calls: the closed id, the closed form, null, and the
    // refocus of the closed form.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 4u);
    EXPECT_TRUE(ProbeFormLogic::journal.empty());

    // A form destroyed from outside while open leaves its group at the next frame.
    OpenNow("A");
    const int b = OpenNow("B");
    Take();
    // Bypasses the UI, which is left holding a form whose object is gone.
    engine::World::DestroyImmediate(UI::GetUIForm(b)->gameObject());
    Frames(1);
    EXPECT_EQ(UI::GetAllLoadedUIForms().size(), 1u);
    // B's logic went with its object, so B has no pause or close lines; A is simply revealed as
    // the new top.
    EXPECT_EQ(Take(), (Lines{"A.OnReveal"}));
    EXPECT_TRUE(log.Contains("destroyed while open"));
}

TEST_F(UIFormTest, ThePoolKeepsClosedInstancesWithinCapacityAndExpiry) {
    UI::SetInstanceCapacity(1);
    const int a = OpenNow("A");
    const int b = OpenNow("B");
    // A Ref turns false once its object is destroyed, which lets the test see the pool release an
    // instance.
    const engine::Ref<engine::GameObject> objectA = UI::GetUIForm(a)->gameObject();
    const engine::Ref<engine::GameObject> objectB = UI::GetUIForm(b)->gameObject();
    UI::CloseUIForm(a);
    UI::CloseUIForm(b);
    EXPECT_EQ(UI::ClosedInstanceCount(), 1u);
    // The count drops as soon as the second form closes, but the destroyed object is looked for
    // only after a frame.
    Frames(1);
    EXPECT_FALSE(objectA) << "the earliest closed instance went over capacity";
    EXPECT_TRUE(objectB);
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(Path("A")), nullptr);

    UI::SetInstanceExpireTime(2);
    Frames(1, 0.5f);
    EXPECT_TRUE(objectB);
    // Together with the half second above, B has now been closed for at least 2.5 seconds, past
    // the limit of 2.
    Frames(2, 1.0f);
    EXPECT_FALSE(objectB) << "expired after two seconds closed";
    EXPECT_EQ(UI::ClosedInstanceCount(), 0u);
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(Path("B")), nullptr);

    Open("B");
    EXPECT_TRUE(UI::IsLoadingUIForm(Path("B"))) << "with no pooled instance the asset loads again";
}

TEST_F(UIFormTest, DepthChangesReachTheFormsAndTheGroupHelper) {
    const int a = OpenNow("A");
    const int b = OpenNow("B");
    using Depths = std::vector<std::pair<int, int>>;
    // Pairs are the group's depth and the form's depth within it, counted from 1 at the bottom. A
    // has a single entry because B's arrival on top did not move it.
    EXPECT_EQ(Probe(a)->depths, (Depths{{1, 1}}));
    EXPECT_EQ(Probe(b)->depths, (Depths{{1, 2}}));
    EXPECT_EQ(UI::GetUIForm(b)->DepthInUIGroup(), 2);

    UIGroup* base = UI::GetUIGroup("Base");
    base->SetDepth(5);
    EXPECT_EQ(base->Root()->GetComponent<DefaultUIGroupHelper>()->Depth(), 5);
    EXPECT_EQ(Probe(a)->depths.back(), (std::pair<int, int>{5, 1}));
    EXPECT_EQ(Probe(b)->depths.back(), (std::pair<int, int>{5, 2}));

    UI::RefocusUIForm(UI::GetUIForm(a));
    // The refocus swaps the two places: A goes from 1 to 2 and B from 2 to 1, while the group's
    // depth stays 5.
    EXPECT_EQ(Probe(a)->depths.back(), (std::pair<int, int>{5, 2}));
    EXPECT_EQ(Probe(b)->depths.back(), (std::pair<int, int>{5, 1}));
}

TEST_F(UIFormTest, GroupsAreObjectsNamedAfterThemUnderTheInstanceRoot) {
    EXPECT_FALSE(UI::AddUIGroup("Base", 7)) << "a taken name";
    ASSERT_TRUE(UI::AddUIGroup("Top", 3));
    UIGroup* top = UI::GetUIGroup("Top");
    EXPECT_EQ(top->Root()->name(), "Top");
    EXPECT_EQ(top->Root()->transform()->parent(), UI::InstanceRoot());
    EXPECT_EQ(top->Root()->GetComponent<DefaultUIGroupHelper>()->Depth(), 3);
    std::vector<std::string> names;
    for (UIGroup* g : UI::GetAllUIGroups()) names.push_back(g->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Base", "Popup", "Top"}));

    // A helper on an object of one's own.
    engine::GameObject* go = engine::GameObject::Create("Own");
    auto* helper = go->AddComponent<DefaultUIGroupHelper>();
    // With a helper given, the group uses the helper's object as its root instead of making one.
    ASSERT_TRUE(UI::AddUIGroup("Own", 4, helper));
    EXPECT_EQ(UI::GetUIGroup("Own")->Root(), go);
    EXPECT_EQ(helper->Depth(), 4);
}

TEST_F(UIFormTest, AFormWithoutLogicIsShownAndHidden) {
    const int id = OpenNow("Plain");
    UIForm* form = UI::GetUIForm(id);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Logic(), nullptr);
    const engine::Ref<engine::GameObject> object = form->gameObject();
    UI::CloseUIForm(id);
    EXPECT_FALSE(object->activeSelf());
    Open("Plain");
    // Checked without running a frame, because the closed instance is reused at once. With no
    // logic to do it, the form still shows its object again.
    EXPECT_TRUE(object->activeSelf());
}

// Counts the hook's calls and can refuse an instance.
class RecordingHelper : public DefaultUIFormHelper {
public:
    engine::Object* InstantiateUIForm(engine::Asset* asset) override {
        calls.push_back("Instantiate");
        return DefaultUIFormHelper::InstantiateUIForm(asset);
    }
    UIForm* CreateUIForm(engine::Object* instance, UIGroup& group, const std::any& userData) override {
        calls.push_back("Create " + group.Name());
        // The call is recorded before the refusal, so the test can see that it was reached.
        // Returning null makes the opening fail.
        if (refuse) return nullptr;
        return DefaultUIFormHelper::CreateUIForm(instance, group, userData);
    }
    void ReleaseUIForm(engine::Asset* asset, engine::Object* instance) override {
        calls.push_back("Release");
        DefaultUIFormHelper::ReleaseUIForm(asset, instance);
    }
    std::vector<std::string>& calls;
    bool refuse = false;
    explicit RecordingHelper(std::vector<std::string>& c) : calls(c) {}
};

TEST_F(UIFormTest, TheFormHelperMakesPlacesAndReleasesInstances) {
    std::vector<std::string> calls;
    auto owned = std::make_unique<RecordingHelper>(calls);
    // Ownership moves to the UI below; this pointer stays behind so the test can switch refuse on
    // later.
    RecordingHelper* helper = owned.get();
    UI::SetUIFormHelper(std::move(owned));

    const int a = OpenNow("A");
    UI::CloseUIForm(a);
    Open("A", "Popup");  // reused, placed again in its new group
    // Reuse skips Instantiate but runs CreateUIForm again, which puts the instance under its new
    // group. Closing into the pool releases nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"Instantiate", "Create Base", "Create Popup"}));
    EXPECT_EQ(UI::GetUIForm(Path("A"))->transform()->parent(), UI::GetUIGroup("Popup")->Root()->transform());

    calls.clear();
    Take();
    helper->refuse = true;
    const int b = Open("B");
    Frames(2);
    // The instance already existed when it was refused, so it is handed back through Release
    // together with its asset.
    EXPECT_EQ(calls, (std::vector<std::string>{"Instantiate", "Create Base", "Release"}));
    EXPECT_FALSE(UI::HasUIForm(b));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].serialId, b);
    EXPECT_TRUE(ProbeFormLogic::journal.empty()) << "B never ran a step";
}

}  // namespace
}  // namespace framework::testing
