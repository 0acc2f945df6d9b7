// The skip popup on the game's own template, driven by taps on a 1080 x 1920 screen.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/Localization/Language.h"
#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/UIForm/UIFormMessageLogic.h"
#include "game/Scripts/UIForm/UIFormSkipLogic.h"
#include "game/tools/Callback.h"
#include "tests/game/uiform/UIFormFixture.h"

namespace uiform_test {
namespace {

using Tallmoor::PlayerPrefs;
using Tallmoor::UIFormSkipLogic;

constexpr const char* ENTER = "all_button=跳过弹窗-点击跳过";
constexpr const char* CLOSE = "all_button=跳过弹窗-点击关闭";

// At file scope because a plain function pointer cannot capture anything, and one of the tested
// arguments is such a pointer. It therefore outlives a test and is cleared in SetUp.
Lines skipped;
void SkippedByFunction() { skipped.push_back("function"); }

// Opens the skip popup with different arguments and bulb counts, taps its buttons, and checks the
// charge, the action run, the reports and the toast.
class SkipTest : public UIFormFixture {
protected:
    void SetUp() override {
        UIFormFixture::SetUp();
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        engine::Screen::SetResolution(1080, 1920);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // Gives the message for too few bulbs a known text, which Toast can then compare.
        framework::Localization::AddRawString(UIFormSkipLogic::NO_LIGHT_KEY, "No bulbs");
        skipped.clear();
    }
    static UIFormSkipLogic* Popup() { return UIFormHelper::GetUIFormLogic<UIFormSkipLogic>(); }
    // The label is captured by value, because the action may run long after this call has
    // returned, even in a later opening.
    static UIFormSkipLogic::Action Skip(std::string what = "skipped") {
        return [what] { skipped.push_back(what); };
    }
    // Opens (or refocuses) the popup and lets its template land and its open clip end.
    UIFormSkipLogic* Open(std::any argument) {
        UIFormHelper::OpenUIForm<UIFormSkipLogic>(std::move(argument));
        Frames(20);
        // Drops the page report, so tests see just the lines their taps cause.
        TakeAnalytics();
        return Popup();
    }
    // A finger down and up on the middle of the button, one frame each.
    void Tap(const engine::Ref<engine::Button>& button) {
        // An unset button ends the helper here, before its transform would be read.
        ASSERT_TRUE(button);
        engine::Vector3 corners[4];
        static_cast<engine::RectTransform*>(button->transform())->GetWorldCorners(corners);
        const engine::Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        engine::Input::TouchDown(0, middle);
        Frames(1);
        engine::Input::TouchUp(0, middle);
        Frames(1);
    }
    static std::string Toast() {
        auto* toast = UIFormHelper::GetUIFormLogic<Tallmoor::UIFormMessageLogic>();
        // Returns a fixed word when no message form is open, so a missing toast can be compared
        // like any other text.
        return toast ? toast->txt_message->text() : "none";
    }
};

TEST_F(SkipTest, EnterChargesTheCostAndSkipsOnlyWithEnoughBulbs) {
    struct Case {
        int bulbs;
        int after;
        Lines skips;
        std::string toast;
    };
    // The cost is 25. With 30 bulbs 5 remain, exactly 25 is still enough and leaves 0, and 24 is
    // one too few: nothing is taken, nothing runs and the toast appears.
    for (const Case& c :
         {Case{30, 5, {"skipped"}, "none"}, Case{25, 0, {"skipped"}, "none"}, Case{24, 24, {}, "No bulbs"}}) {
        SCOPED_TRACE(c.bulbs);
        PlayerPrefs::LIGHT->Value(c.bulbs);
        UIFormSkipLogic* popup = Open(Skip());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->txt_value->text(), "25") << "the default cost";
        Tap(popup->btn_enter);
        EXPECT_EQ(TakeAnalytics(), (Lines{ENTER}));
        EXPECT_EQ(PlayerPrefs::LIGHT->Value(), c.after);
        EXPECT_EQ(skipped, c.skips);
        // Read before the popup has closed. A charged action is emptied, so it cannot run again in
        // a later opening.
        EXPECT_EQ(static_cast<bool>(popup->skipAction), c.skips.empty()) << "kept only when nothing was charged";
        Frames(20);
        EXPECT_EQ(Popup(), nullptr) << "enter always closes";
        EXPECT_EQ(Toast(), c.toast);
        skipped.clear();
        // A toast left open would be read by the next case as its own.
        UIFormHelper::CloseUIForm<Tallmoor::UIFormMessageLogic>();
    }
}

TEST_F(SkipTest, TooFewBulbsKeepTheActionForALaterOpening) {
    PlayerPrefs::LIGHT->Value(10);
    // Ten bulbs are below the cost of 25, so the popup closes without running the action and still
    // holds it.
    Tap(Open(Skip("kept"))->btn_enter);
    Frames(20);
    PlayerPrefs::LIGHT->Value(40);
    // A string cannot be turned into an action and must not replace the one held. With 40 bulbs
    // that one now runs, leaving 40 - 25 = 15.
    Tap(Open(std::string("not an action"))->btn_enter);
    EXPECT_EQ(skipped, (Lines{"kept"}));
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 15);
}

TEST_F(SkipTest, SecondEnterDuringTheCloseClipOnlyReports) {
    PlayerPrefs::LIGHT->Value(100);
    UIFormSkipLogic* popup = Open(Skip());
    Tap(popup->btn_enter);
    // The second tap is only meaningful while the popup is still open, so the test makes sure of
    // it first.
    ASSERT_TRUE(popup->IsClosing()) << "the close clip plays";
    Tap(popup->btn_enter);
    EXPECT_EQ(TakeAnalytics(), (Lines{ENTER, ENTER}));
    EXPECT_EQ(skipped, (Lines{"skipped"}));
    // One charge leaves 75; a second would have left 50.
    EXPECT_EQ(PlayerPrefs::LIGHT->Value(), 75);
    Frames(20);
    EXPECT_EQ(Popup(), nullptr);

    // Reopened from the pool, it shows again after its close clip faded it out.
    popup = Open(Skip());
    ASSERT_NE(popup, nullptr);
    auto* panel = popup->transform()->Find("Panel")->GetComponent<engine::CanvasGroup>();
    // The pool returns the same object, so opening has to restore the opacity and scale that the
    // close clip changed.
    EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1.0f);
}

TEST_F(SkipTest, ArgumentsThatAreActions) {
    struct Case {
        const char* name;
        // A function rather than a value, so each argument is built just before its popup opens.
        std::function<std::any()> argument;
        Lines skips;
    };
    // Covers the accepted kinds of callable, then an action with no target and no argument at all,
    // for which enter must take nothing.
    const std::vector<Case> cases = {
        {"action", [] { return std::any(Skip("action")); }, {"action"}},
        {"callback",
         [] { return std::any(Tallmoor::Callback<void()>([] { skipped.push_back("callback"); })); },
         {"callback"}},
        {"function", [] { return std::any(&SkippedByFunction); }, {"function"}},
        {"empty action", [] { return std::any(UIFormSkipLogic::Action()); }, {}},
        {"nothing", [] { return std::any(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::LIGHT->Value(100);
        // The single instance is reused through all the cases, so an action left over from an
        // earlier one would show up in the two empty cases.
        Tap(Open(c.argument())->btn_enter);
        EXPECT_EQ(skipped, c.skips);
        EXPECT_EQ(PlayerPrefs::LIGHT->Value(), c.skips.empty() ? 100 : 75) << "no action: nothing charged";
        Frames(20);
        // There are enough bulbs in each case, so a missing action must not be announced as a lack
        // of bulbs.
        EXPECT_EQ(Toast(), "none");
        skipped.clear();
    }
}

TEST_F(SkipTest, CloseButtonReportsAndKeepsTheAction) {
    PlayerPrefs::LIGHT->Value(100);
    UIFormSkipLogic* popup = Open(Skip());
    Tap(popup->btn_close);
    Frames(20);
    EXPECT_EQ(TakeAnalytics(), (Lines{CLOSE}));
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(skipped.empty());
    // This opening brings no action. The one from the first opening runs, which shows that closing
    // did not discard it.
    Tap(Open(std::any())->btn_enter);
    EXPECT_EQ(skipped, (Lines{"skipped"}));
}

// Every label of the popup fits its box in every language; titles and buttons on one line.
TEST_F(SkipTest, TextsFitTheirBoxesInEveryLanguage) {
    // The fonts are loaded once, while the texts are loaded again for each language, after it has
    // been stored.
    Tallmoor::LocalizationHelper::LoadFonts();
    for (Tallmoor::Language language : Tallmoor::AllLanguages()) {
        const std::string name = Tallmoor::ToString(language);
        SCOPED_TRACE(name);
        Tallmoor::PlayerSetting::LANGUAGE->Value(name);
        Tallmoor::LocalizationHelper::LoadData();
        Frames(10);
        UIFormSkipLogic* popup = Open(std::any());
        ASSERT_NE(popup, nullptr);
        for (engine::Text* text : popup->GetComponentsInChildren<engine::Text>()) {
            const std::string label = text->gameObject()->name();
            const engine::Rect box = static_cast<engine::RectTransform*>(text->transform())->rect();
            EXPECT_FALSE(text->text().empty()) << label;
            EXPECT_LE(text->preferredHeight(), box.height) << label << ": " << text->text();
            // Only the description may take more than one line, so it is checked for height alone.
            if (label != "txt_desc") {
                EXPECT_LE(text->preferredWidth(), box.width) << label << ": " << text->text();
            }
        }
        UIFormHelper::CloseUIForm<UIFormSkipLogic>();
    }
}

}  // namespace
}  // namespace uiform_test
