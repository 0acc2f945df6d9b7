// The rating prompt on the game's own templates, driven by taps on a 1080 x 1920 screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/Common/Evaluate/EvaluateWindow.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Review.h"
#include "game/Scripts/UIForm/Popup/UIFormReviewLogic.h"
#include "game/tools/Logger.h"
#include "tests/game/uiform/UIFormFixture.h"
#include "tests/game/uiform/UIFormPictures.h"

namespace uiform_test {
namespace {

using Tallmoor::EvaluateWindow;
using Tallmoor::PlayerPrefs;
using Tallmoor::UIFormReviewLogic;

// Drives the rating form by touches or by a button's own event, and reduces the recorded SDK calls
// and tracked events to the ones that belong to rating.
class ReviewTest : public UIFormFixture {
protected:
    void SetUp() override {
        UIFormFixture::SetUp();
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        engine::Screen::SetResolution(1080, 1920);
        // Touches reach buttons through the event system; without one, Tap would press nothing.
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        framework::Localization::AddRawString(EvaluateWindow::DESC_KEY, "Enjoying the puzzles? Rate us!");
        framework::Localization::AddRawString(EvaluateWindow::HINT_KEY, "Tap a star");
        framework::Localization::AddRawString(EvaluateWindow::SUBMIT_KEY, "Submit");
        framework::Localization::AddRawString("UIForm.Review.Title", "Rate Tallmoor");
        // The record of calls is static and outlasts a test, so an earlier test's rating would
        // otherwise show up in RatingCalls.
        device::Phone::ClearCalls();
        // The log level is global: it is kept here and put back in TearDown, which GoogleTest also
        // runs after a failed assertion.
        level = Tallmoor::Logger::LEVEL();
        Tallmoor::Logger::SetLevelValue(Tallmoor::Logger::Level::INFO);
    }
    void TearDown() override {
        Tallmoor::Logger::SetLevelValue(level);
        UIFormFixture::TearDown();
    }
    Tallmoor::Logger::Level level{};
    static UIFormReviewLogic* Form() { return UIFormHelper::GetUIFormLogic<UIFormReviewLogic>(); }
    UIFormReviewLogic* Open() {
        UIFormHelper::OpenUIForm("UIForm_Review");
        Frames(2);
        // Throws away what the opening itself reported, so a test starts with no analytics
        // pending.
        TakeAnalytics();
        return Form();
    }
    // The assertion leaves only this helper on a null target; the calling test goes on.
    void Tap(engine::Component* target) {
        ASSERT_NE(target, nullptr);
        engine::Vector3 corners[4];
        static_cast<engine::RectTransform*>(target->transform())->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        const engine::Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        // Press and release each get a frame of their own, so the event system sees them as two
        // separate states.
        engine::Input::TouchDown(0, middle);
        Frames(1);
        engine::Input::TouchUp(0, middle);
        Frames(1);
    }
    // The index counts from 0, while the window's Selected counts from 1: index 4 is a rating of
    // 5.
    static void TapStar(EvaluateWindow* window, int index) {
        // Through the button's own event: the demo hand may lie over the star.
        window->_selectedBarEvaluate->itemList[static_cast<std::size_t>(index)]->m_SelfBtn->onClick.Invoke();
    }
    // The SDK calls of the rating routes, in order.
    static Lines RatingCalls() {
        // Reads the record without clearing it, so a test that rates twice has to call
        // Phone::ClearCalls in between.
        Lines out;
        for (const auto& call : device::Phone::Calls()) {
            if (call.member == "rate" || call.member == "showFeedback") out.push_back(call.member);
        }
        return out;
    }
    static Lines Zorvik() {
        Lines out;
        // Joins key and parameters into one string and then clears every tracked event, so each
        // call returns only what was sent since the last one.
        for (const auto& sent : device::Sdk::TrackedEvents()) {
            if (sent.key == "popup_window" || sent.key == "button_click") out.push_back(sent.key + sent.parameters);
        }
        device::Sdk::ClearTrackedEvents();
        return out;
    }
};

TEST_F(ReviewTest, StarsChooseTheRatingRouteAndAnyRatingEndsTheAsking) {
    struct Case {
        int star;
        Lines calls;
        const char* log;
    };
    // Indices 3 and 2 sit on either side of the boundary: four stars lead to "rate", three to
    // "showFeedback". Indices 4 and 0 are the two ends.
    for (const Case& c : {Case{4, {"rate"}, EvaluateWindow::RATE_LOG}, Case{3, {"rate"}, EvaluateWindow::RATE_LOG},
                          Case{2, {"showFeedback"}, EvaluateWindow::FEEDBACK_LOG},
                          Case{0, {"showFeedback"}, EvaluateWindow::FEEDBACK_LOG}}) {
        SCOPED_TRACE(c.star);
        // The round before set this to true; without the reset, the check after the submit would
        // prove nothing.
        PlayerPrefs::USER_EVALUATION->Value(false);
        device::Sdk::ClearTrackedEvents();
        UIFormHelper::OpenUIForm("UIForm_Review");
        Frames(2);
        UIFormReviewLogic* form = Form();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(Zorvik(), (Lines{R"(popup_window{"popup_id":"rate","area_id":null})"}));
        EvaluateWindow* window = form->window.Get();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->m_CommentBtn->interactable()) << "no submit before a star";
        TapStar(window, c.star);
        EXPECT_EQ(window->_selectedBarEvaluate->Selected, c.star + 1);
        EXPECT_TRUE(window->m_CommentBtn->interactable());
        log.Clear();
        Tap(window->m_CommentBtn.Get());
        EXPECT_EQ(RatingCalls(), c.calls);
        EXPECT_TRUE(log.Contains(c.log));
        // Compares pointers, which works because c.log was set from one of these two constants. It
        // picks the other route's message, which must not appear.
        EXPECT_FALSE(
            log.Contains(c.log == EvaluateWindow::RATE_LOG ? EvaluateWindow::FEEDBACK_LOG : EvaluateWindow::RATE_LOG));
        EXPECT_TRUE(PlayerPrefs::USER_EVALUATION->Value());
        // The popup event was already consumed by the earlier call, so the press must be the only
        // event left. Its flags carry the star count, "5" for index 4.
        EXPECT_EQ(Zorvik(), (Lines{"button_click{\"button_id\":\"评分\",\"flags\":\"" + std::to_string(c.star + 1) +
                                   "\",\"area_id\":null}"}));
        Frames(2);
        EXPECT_EQ(Form(), nullptr) << "the submit closes the form";
        EXPECT_EQ(UIFormHelper::GetUIForm("UIForm_Review"), nullptr);
        // RatingCalls keeps what it read, so the next round would see this round's route as well.
        device::Phone::ClearCalls();
    }
}

TEST_F(ReviewTest, SubmitReactsToItsFirstPressOnlyAndCloseSetsNothing) {
    UIFormReviewLogic* form = Open();
    EvaluateWindow* window = form->window.Get();
    window->CommentBtnOnClick();  // the demo's lit stars are no rating
    // The button is not interactable yet; the tap goes nowhere.
    Tap(window->m_CommentBtn.Get());
    EXPECT_TRUE(RatingCalls().empty());
    TapStar(window, 4);
    // Both presses come before any frame, while the form is still up, so it is the window itself
    // that has to ignore the second.
    window->CommentBtnOnClick();
    window->CommentBtnOnClick();
    EXPECT_EQ(RatingCalls(), (Lines{"rate"}));
    Frames(2);

    // The submit above set the flag, so it is reset here to let the last checks show that closing
    // leaves it false.
    PlayerPrefs::USER_EVALUATION->Value(false);
    device::Phone::ClearCalls();
    form = Open();
    ASSERT_NE(form, nullptr) << "reopened from the pool";
    // The window has to be fetched again, because each opening gets its own and the earlier
    // pointer no longer counts.
    window = form->window.Get();
    ASSERT_NE(window, nullptr) << "with a fresh window";
    EXPECT_EQ(form->trf_content->childCount(), 1) << "the earlier window went with the earlier opening";
    Tap(window->m_CloseBtn.Get());
    Frames(2);
    EXPECT_EQ(Form(), nullptr);
    EXPECT_FALSE(PlayerPrefs::USER_EVALUATION->Value()) << "closing is no rating";
    EXPECT_EQ(RatingCalls(), Lines{});
}

TEST_F(ReviewTest, DemoLightsTheStarsInTurnUntilAStarIsTapped) {
    EvaluateWindow* window = Open()->window.Get();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isPlaying);
    auto lit = [&] {
        int n = 0;
        for (const auto& star : window->_selectedBarEvaluate->itemList)
            n += star->m_SelectedImg->gameObject()->activeSelf();
        return n;
    };
    // Opened two frames ago with the first star lit; then one more every quarter second.
    EXPECT_EQ(lit(), 1);
    // 15 frames make a quarter second at 60 frames a second. Counted from the opening, frame 17 is
    // past the first step (2 stars), frame 62 past the fourth (5 stars) and frame 77 past the
    // fifth, where the loop has begun again.
    Frames(15);
    EXPECT_EQ(lit(), 2);
    Frames(45);
    EXPECT_EQ(lit(), 5);
    Frames(15);
    EXPECT_EQ(lit(), 1) << "all off, then the loop starts again";
    TapStar(window, 1);
    EXPECT_FALSE(window->m_HandImg->gameObject()->activeSelf());
    EXPECT_FALSE(window->m_ClickDesText->gameObject()->activeSelf());
    // Sixty frames are four steps of the demo, so one still running would have changed the count.
    // The two lit stars are the tapped one and the one before it.
    Frames(60);
    EXPECT_EQ(lit(), 2) << "the demo stopped at the tap";
    EXPECT_FLOAT_EQ(window->m_CommentBtnIcon->transform()->localScale().x, 1.0f) << "the icon grew in";
}

TEST_F(ReviewTest, AloneTheWindowHidesTwoSecondsAfterARatingOrAtFocus) {
    // A bare parent in the popup group stands in for the form, so the window has to go away by
    // itself.
    auto* parent = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Root",
                                                  framework::UI::GetUIGroup("Popup-Fill")->Root()->transform());
    for (const bool focus : {false, true}) {
        SCOPED_TRACE(focus);
        EvaluateWindow* window = EvaluateWindow::Show(parent->transform());
        ASSERT_NE(window, nullptr);
        // Turns false once the window is destroyed, so its end can be checked without touching the
        // raw pointer.
        engine::Ref<EvaluateWindow> alive(window);
        TapStar(window, 4);
        window->CommentBtnOnClick();
        if (focus) {
            // Losing and regaining focus ends the window within one frame, long before the two
            // seconds are over.
            engine::Application::SendFocus(false);
            engine::Application::SendFocus(true);
            Frames(1);
            EXPECT_FALSE(alive) << "gone as the app came back";
            continue;
        }
        // 119 frames are about 1.98 s, just short of the limit; three more reach about 2.03 s.
        Frames(119);
        EXPECT_TRUE(alive) << "still up before 2 s";
        Frames(3);
        EXPECT_FALSE(alive);
    }
}

TEST_F(ReviewTest, StorePageIsTheDetailsPageOfTheApp) {
    EXPECT_EQ(Tallmoor::Review::StoreUrl(), "market://details?id=" + engine::Application::identifier());
}

TEST_F(ReviewTest, Picture) {
    Open();
    // One frame on top of the two in Open, before the picture is written.
    Frames(1);
    WritePicture("UIForm_Review");
}

}  // namespace
}  // namespace uiform_test
