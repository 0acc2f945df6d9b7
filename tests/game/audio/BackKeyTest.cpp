/*
 * Drives the back key and pointer presses through simulated input and checks the exit confirmation
 * and the click sound they lead to. The listener allows one confirmation at a time: its
 * isPanelShow flag is set while the form is open and must be cleared however the form closes.
 * Input is seen frame by frame, so a test has to run a frame after each change of key, mouse or
 * finger.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "game/Scripts/SingleManager/GameListenerManager.h"
#include "game/Scripts/UIForm/UIFormExitSureLogic.h"
#include "tests/game/audio/AudioFixture.h"

namespace audio_test {
namespace {

using engine::Input;
using engine::KeyCode;
using Tallmoor::GameListenerManager;
using Tallmoor::UIFormExitSureLogic;

class BackKeyTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        listener = GameListenerManager::Inst();
        Frames(1);
    }
    // Down in one frame, up in the next, and one more for the form's load to land.
    void Back() {
        Input::PressKey(KeyCode::Back);
        Frames(1);
        Input::ReleaseKey(KeyCode::Back);
        Frames(1);
    }
    static UIFormExitSureLogic* ExitForm() { return uiform_test::UIFormHelper::GetUIFormLogic<UIFormExitSureLogic>(); }
    // Walks all open forms and counts matches by type, since ExitForm yields a single pointer and
    // could not reveal a duplicate.
    static int OpenExitForms() {
        int n = 0;
        for (auto* form : uiform_test::UIFormHelper::GetAllUIForm())
            n += dynamic_cast<UIFormExitSureLogic*>(form->Logic()) != nullptr;
        return n;
    }

    GameListenerManager* listener = nullptr;
};

TEST_F(BackKeyTest, TheBackKeyOpensOneConfirmationAndCancelReArmsIt) {
    Back();
    ASSERT_NE(ExitForm(), nullptr);
    EXPECT_TRUE(listener->isPanelShow);
    // Takes away the events of the first opening, so the check for none below concerns the second
    // press alone.
    TakeAnalytics();
    Back();
    EXPECT_EQ(OpenExitForms(), 1);
    EXPECT_TRUE(TakeAnalytics().empty()) << "the second press does nothing, not even a refocus";

    ExitForm()->cancelBtn->onClick.Invoke();
    EXPECT_EQ(ExitForm(), nullptr) << "closed";
    EXPECT_FALSE(listener->isPanelShow);
    Back();
    EXPECT_NE(ExitForm(), nullptr) << "opens again after cancel";
    EXPECT_FALSE(engine::Application::quitRequested());
    // The template, its buttons and texts load without a complaint.
    for (const auto& m : log.Messages(engine::LogType::Warning)) ADD_FAILURE() << m;
    // Any error logged since the fixture began fails the test with its own text.
    for (const auto& m : log.Messages(engine::LogType::Error)) ADD_FAILURE() << m;
}

TEST_F(BackKeyTest, ClosingTheConfirmationAnyOtherWayReArmsTheKeyToo) {
    Back();
    ASSERT_NE(ExitForm(), nullptr);
    ASSERT_TRUE(ExitForm()->btn_close);
    ExitForm()->btn_close->onClick.Invoke();
    EXPECT_EQ(ExitForm(), nullptr);
    EXPECT_FALSE(listener->isPanelShow) << "the close button must not leave the key dead";
    Back();
    EXPECT_NE(ExitForm(), nullptr);
}

TEST_F(BackKeyTest, TheExitButtonQuits) {
    Back();
    ASSERT_NE(ExitForm(), nullptr);
    ExitForm()->exitBtn->onClick.Invoke();
    EXPECT_TRUE(engine::Application::quitRequested());
}

// The counter goes up with a new press of the primary pointer. Mouse down gives 1 and the first
// finger 2; holding it or adding a second finger leaves 2. The last part repeats this with touches
// alone and ends at 3.
TEST_F(BackKeyTest, APressAnywherePlaysTheClickOnceAFrame) {
    Input::MouseDown(0, {100, 100});
    Frames(1);
    EXPECT_EQ(Effect()->oneShotCount(), 1);
    EXPECT_EQ(Effect()->lastOneShot(), &click);
    Input::MouseUp(0, {100, 100});
    Frames(1);
    // With simulation on, this finger also counts as a mouse press in the same frame, which must
    // not add a second click.
    Input::TouchDown(3, {50, 50});
    Frames(1);
    EXPECT_EQ(Effect()->oneShotCount(), 2) << "a finger, with the mouse it simulates, clicks once";
    Frames(2);
    EXPECT_EQ(Effect()->oneShotCount(), 2) << "holding is no press";
    Input::TouchDown(4, {60, 60});
    Frames(1);
    EXPECT_EQ(Effect()->oneShotCount(), 2) << "a second finger is not the primary pointer";
    Input::TouchUp(3, {50, 50});
    Input::TouchUp(4, {60, 60});
    Frames(2);

    // Without the simulated mouse the first finger still counts.
    Input::SetSimulateMouseWithTouches(false);
    Input::TouchDown(5, {70, 70});
    Frames(1);
    EXPECT_EQ(Effect()->oneShotCount(), 3);
    Input::TouchDown(6, {80, 80});
    Frames(1);
    EXPECT_EQ(Effect()->oneShotCount(), 3);
}

// Built on the form fixture because the audio fixture creates the audio manager, whose absence is
// the point here.
class ClickWithoutAudioTest : public uiform_test::UIFormFixture {};

TEST_F(ClickWithoutAudioTest, PressesBeforeTheAudioManagerExistsAreSilentAndCreateNothing) {
    GameListenerManager::Inst();
    Input::MouseDown(0, {10, 10});
    Frames(2);
    EXPECT_FALSE(Tallmoor::AudioManager::HasInstance());
}

}  // namespace
}  // namespace audio_test
