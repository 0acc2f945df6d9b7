// The settings, language and privacy popups on the game's own templates, driven by taps on
// a 1080 x 1920 screen.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/event/EventPool.h"
#include "game/Scripts/AppFramework/Localization/Language.h"
#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeChangeEvent.h"
#include "game/Scripts/UIForm/UIFormLanguageLogic.h"
#include "game/Scripts/UIForm/UIFormPrivacyLogic.h"
#include "game/Scripts/UIForm/UIFormSettingsLogic.h"
#include "tests/game/audio/AudioFixture.h"

namespace uiform_test {
namespace {

using Tallmoor::LocalizationHelper;
using Tallmoor::PlayerPrefs;
using Tallmoor::PlayerSetting;
using Tallmoor::UIFormLanguageLogic;
using Tallmoor::UIFormPrivacyLogic;
using Tallmoor::UIFormSettingsLogic;

// Set to write the pictures of the popups into this folder (then look at them).
constexpr const char* PICTURES = "TALLMOOR_FORM_PICTURES";

// Adds the touch screen, the loaded texts and a record of setting changes to the audio fixture. A
// test opens a popup with OpenPopup, taps its controls with Tap, then compares the analytics
// lines, the phone calls and the stored settings. The audio part is needed because the settings
// toggles mute real sources and groups.
class SettingsPopupsTest : public audio_test::AudioFixture {
protected:
    // The order matters: the language is stored before LoadData so the texts load in English, and
    // ten frames pass before the audio setup. The change listener comes last, and what was
    // recorded up to then is thrown away.
    void SetUp() override {
        AudioFixture::SetUp();
        engine::Screen::SetResolution(1080, 1920);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // The black list is static and outlives a test, so it is emptied here as well as in
        // TearDown.
        LocalizationHelper::BLACK_LANGUAGE.clear();
        PlayerSetting::LANGUAGE->Value(std::string("English"));
        LocalizationHelper::LoadFonts();
        LocalizationHelper::LoadData();
        Frames(10);
        audio->Setup();
        framework::EventPool::Subscribe(
            Tallmoor::EventArgs<Tallmoor::SettingNodeChangeEvent<>>::EVENT_ID,
            [this](const void*, const framework::GameEventArgs& e) {
                // The cast gives null for an argument of another type, and such an event is
                // ignored instead of being recorded with a wrong key.
                if (const auto* changed = dynamic_cast<const Tallmoor::SettingNodeChangeEvent<>*>(&e)) {
                    changes.push_back(changed->Key);
                }
            });
        // One more frame runs before the records are emptied, so whatever the setup still
        // dispatches in it is not counted against the test.
        Frames(1);
        changes.clear();
        TakeAnalytics();
        log.Clear();
    }
    void TearDown() override {
        LocalizationHelper::BLACK_LANGUAGE.clear();
        AudioFixture::TearDown();
    }

    // Twenty frames give the template time to load and the open clip time to end, so the controls
    // stand at their final place when Tap measures them. The result is null when the popup is not
    // open, which is why callers assert on it.
    template <typename Logic>
    Logic* OpenPopup() {
        UIFormHelper::OpenUIForm<Logic>();
        Frames(20);
        return UIFormHelper::GetUIFormLogic<Logic>();
    }
    // A finger down and up on the middle of the control, one frame each.
    void Tap(engine::Component* control) {
        // A failed assertion here leaves only this helper; the calling test goes on and fails at
        // its own checks.
        ASSERT_NE(control, nullptr);
        engine::Vector3 corners[4];
        static_cast<engine::RectTransform*>(control->transform())->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre. The world
        // corners are used directly as touch positions: a control from x 100 to 300 is touched at
        // x 200.
        const engine::Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        engine::Input::TouchDown(0, middle);
        // The press gets a frame of its own, so the event system sees the finger down before it
        // sees it up; both in one frame would not show it two separate states.
        Frames(1);
        engine::Input::TouchUp(0, middle);
        Frames(1);
    }
    // Keeps the order in which the phone was called, whatever the order of the names in members,
    // so tests can match calls to taps by index.
    static Lines PhoneCalls(const std::vector<std::string>& members) {
        Lines out;
        for (const auto& call : device::Phone::Calls()) {
            if (std::find(members.begin(), members.end(), call.member) != members.end()) out.push_back(call.ToString());
        }
        return out;
    }
    static std::vector<std::string> RowNames(const UIFormLanguageLogic* popup) {
        std::vector<std::string> names;
        for (const auto& row : popup->Rows()) names.push_back(row->gameObject()->name());
        return names;
    }
    // Uses EXPECT because a function that returns a value cannot use ASSERT. A wrong path is
    // reported with its name and then reads as an empty text.
    static std::string TextOf(UIFormBaseLogic* form, const std::string& path) {
        const engine::Transform* found = form->transform()->Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found ? found->GetComponent<engine::Text>()->text() : "";
    }
    // Writes the screen as a picture when asked to; always checks the popup drew a panel.
    static void Picture(const std::string& name) {
        auto picture = engine::CanvasRenderer::RenderScreen();
        ASSERT_NE(picture, nullptr);
        // The point is at half of the 1920 height and near the left edge, so it hits the panel
        // beside its contents. The channels run from 0 to 1, so a sum above 1.2 means an average
        // above 0.4, brighter than a dimmed background.
        const engine::Color middle = picture->GetPixel(130, 960);
        EXPECT_GT(middle.r + middle.g + middle.b, 1.2f) << name << ": the light panel is drawn";
        // Without the variable nothing is written, so a normal run leaves no files behind.
        if (const char* folder = std::getenv(PICTURES)) {
            std::filesystem::create_directories(folder);
            const auto png = picture->EncodeToPNG();
            std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }

    Lines changes;  // keys of the setting changes dispatched
};

TEST_F(SettingsPopupsTest, TogglesShowTheStoredValuesAndOpeningReportsAndStoresNothing) {
    struct Case {
        bool music;
        bool sound;
        bool stored;  // written before the opening, else the defaults (nothing stored)
    };
    // The first case stores nothing and so checks that both defaults are on. It has to come first,
    // because the values stored by the later cases remain. Those two switch off one setting each,
    // which would reveal toggles wired to the wrong setting.
    for (const Case& c : {Case{true, true, false}, Case{false, true, true}, Case{true, false, true}}) {
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.sound));
        if (c.stored) {
            PlayerSetting::MUSIC->Value(c.music);
            PlayerSetting::SOUND->Value(c.sound);
        }
        // The writes above raise change events of their own. They get a frame to arrive and are
        // then dropped, so the lists below hold only what the opening causes.
        Frames(1);
        changes.clear();
        TakeAnalytics();
        UIFormSettingsLogic* popup = OpenPopup<UIFormSettingsLogic>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->tog_music->isOn(), c.music);
        EXPECT_EQ(popup->tog_sound->isOn(), c.sound);
        // Setting a toggle from the stored value must not pass for a tap, so the page line is the
        // sole report.
        EXPECT_EQ(TakeAnalytics(), (Lines{"all_page=设置弹窗"})) << "no button report at open";
        EXPECT_EQ(changes, Lines{}) << "no setting written at open";
        UIFormHelper::CloseUIForm<UIFormSettingsLogic>();
        // The close has to finish before the next round, or the next opening would meet a popup
        // that is still closing.
        Frames(20);
    }
}

// Switches music and sound off one after the other and then on again. After each step the test
// looks at the report, the stored value, the audio source and the sound group, since a toggle has
// to move all four together.
TEST_F(SettingsPopupsTest, EachToggleStoresReportsAndMutesItsSourceAndGroup) {
    UIFormSettingsLogic* popup = OpenPopup<UIFormSettingsLogic>();
    ASSERT_NE(popup, nullptr);
    auto* soundGroup = framework::Sound::GetSoundGroup("Sound");
    TakeAnalytics();

    // Both settings start on, so this first tap turns music off and the report ends in False.
    Tap(popup->tog_music.Get());
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_button=设置弹窗-点击音乐-False"}));
    EXPECT_EQ(changes, (Lines{"player_setting.music"}));
    EXPECT_FALSE(PlayerSetting::MUSIC->Value());
    EXPECT_TRUE(Music()->mute());
    EXPECT_TRUE(MusicGroup()->Mute());
    // Sound is still on here, so a shared mute would show up at this check.
    EXPECT_FALSE(Effect()->mute()) << "music alone";

    Tap(popup->tog_sound.Get());
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_button=设置弹窗-点击音效-False"}));
    EXPECT_FALSE(PlayerSetting::SOUND->Value());
    EXPECT_TRUE(Effect()->mute());
    EXPECT_TRUE(soundGroup->Mute());

    Tap(popup->tog_music.Get());
    Tap(popup->tog_sound.Get());
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_button=设置弹窗-点击音乐-True", "all_button=设置弹窗-点击音效-True"}));
    // All four mutes are joined with or, so one that stayed on is enough to fail.
    EXPECT_FALSE(Music()->mute() || MusicGroup()->Mute() || Effect()->mute() || soundGroup->Mute());

    // Reopened from the pool, the toggles follow a value stored elsewhere meanwhile.
    UIFormHelper::CloseUIForm<UIFormSettingsLogic>();
    Frames(20);
    // The value changes while the popup is closed, so the toggle can only learn of it by reading
    // the setting again when it opens.
    PlayerSetting::MUSIC->Value(false);
    popup = OpenPopup<UIFormSettingsLogic>();
    EXPECT_FALSE(popup->tog_music->isOn());
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_page=设置弹窗"}));
}

TEST_F(SettingsPopupsTest, ButtonsReportAndReachTheirPages) {
    UIFormSettingsLogic* popup = OpenPopup<UIFormSettingsLogic>();
    ASSERT_NE(popup, nullptr);
    TakeAnalytics();
    // Drops calls made during the opening, so the indexes below count from the first tap.
    device::Phone::ClearCalls();
    Tap(popup->btn_rush.Get());
    Tap(popup->btn_privacy.Get());
    Tap(popup->btn_terms.Get());
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_button=设置弹窗-点击反馈", "all_button=设置弹窗-点击隐私政策",
                                      "all_button=设置弹窗-点击服务条款"}));
    // The calls come back in tap order, which ties page 0 to feedback, page 1 to privacy and page
    // 2 to terms.
    const Lines pages = PhoneCalls({"showFeedback", "showPrivatePolicy", "showTerms"});
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0].find("showFeedback"), std::string::npos);
    EXPECT_NE(pages[1].find("showPrivatePolicy"), std::string::npos);
    EXPECT_NE(pages[2].find("showTerms"), std::string::npos);

    Tap(popup->btn_review.Get());
    const Lines review = TakeAnalytics();
    ASSERT_EQ(review.size(), 2u);
    EXPECT_EQ(review[0], "all_button=设置弹窗-点击评价");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and leaves the rest of the line open.
    EXPECT_EQ(review[1].rfind("button_click", 0), 0u) << "the ZK click";
    const Lines store = PhoneCalls({"openURL"});
    ASSERT_EQ(store.size(), 1u);
    // The address must contain the running application's own identifier, not a fixed one.
    EXPECT_NE(store[0].find("market://details?id=" + engine::Application::identifier()), std::string::npos);

    Tap(popup->btn_language.Get());
    Frames(20);
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_button=设置弹窗-点击语言", "all_page=设置语言弹窗"}));
    EXPECT_NE(UIFormHelper::GetUIFormLogic<UIFormLanguageLogic>(), nullptr);
}

TEST_F(SettingsPopupsTest, TheLanguageListOffersEveryLanguageNotBlackListedInOrder) {
    UIFormLanguageLogic* popup = OpenPopup<UIFormLanguageLogic>();
    ASSERT_NE(popup, nullptr);
    // The expected names come from AllLanguages, so both the set of rows and their order are
    // compared with the enumeration.
    std::vector<std::string> all;
    for (Tallmoor::Language language : Tallmoor::AllLanguages()) all.push_back(Tallmoor::ToString(language));
    EXPECT_EQ(RowNames(popup), all);
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_page=设置语言弹窗"})) << "showing the stored language sends nothing";
    for (const auto& row : popup->Rows()) {
        const std::string name = row->gameObject()->name();
        EXPECT_EQ(row->isOn(), name == "English") << name;
        engine::Text* label = row->GetComponentInChildren<engine::Text>();
        // Each label uses the font of the language it names, not the font of the current language,
        // so its name can be drawn whatever language is set.
        EXPECT_EQ(label->font(), LocalizationHelper::Fonts[name].Get()) << name;
    }
    EXPECT_EQ(popup->Rows()[3]->GetComponentInChildren<engine::Text>()->text(), "简体中文");
    // This counts children, not rows, so a template left beside the 19 rows would make it 20.
    EXPECT_EQ(popup->toggleGroup->transform()->childCount(), 19) << "the row template is gone";
    Picture("UIForm_Language");

    // A new instance reads the black list anew.
    UIFormHelper::CloseUIForm<UIFormLanguageLogic>();
    // A closed popup goes back to the pool with its rows built. Destroying it forces the next
    // opening to create a new instance, and two frames let the destruction take effect.
    engine::Destroy(popup->gameObject());
    Frames(2);
    LocalizationHelper::BLACK_LANGUAGE = {Tallmoor::Language::Arabic, Tallmoor::Language::English};
    // English is about to be missing from the list, so another language is stored to give the new
    // list a row that can be on.
    PlayerSetting::LANGUAGE->Value(std::string("German"));
    popup = OpenPopup<UIFormLanguageLogic>();
    ASSERT_NE(popup, nullptr);
    std::erase(all, "Arabic");
    std::erase(all, "English");
    EXPECT_EQ(RowNames(popup), all);
    // German is row 1 in the full list; without English before it, it moves up to row 0.
    EXPECT_TRUE(popup->Rows()[0]->isOn()) << "German";
}

// Follows a choice through its two stages: the tap only notes the language in the popup, and the
// close stores it, reloads the texts and redraws the settings popup that stayed open underneath.
TEST_F(SettingsPopupsTest, ALanguageChosenAndClosedReloadsAndReRendersTheSettingsPopup) {
    UIFormSettingsLogic* settings = OpenPopup<UIFormSettingsLogic>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(TextOf(settings, "Panel/txt_title"), "Settings");
    Picture("UIForm_Settings");
    Tap(settings->btn_language.Get());
    Frames(20);
    auto* popup = UIFormHelper::GetUIFormLogic<UIFormLanguageLogic>();
    ASSERT_NE(popup, nullptr);
    TakeAnalytics();

    Tap(popup->Rows()[2].Get());  // French
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_button=设置语言弹窗-点击设置语言-French"}));
    EXPECT_EQ(popup->selectLanguage, "French");
    EXPECT_EQ(PlayerSetting::LANGUAGE->Value(), "English") << "nothing applied before the close";
    // These frames give an early reload the chance to show itself before the title is checked
    // again.
    Frames(5);
    EXPECT_EQ(TextOf(settings, "Panel/txt_title"), "Settings");

    Tap(popup->btn_close.Get());
    Frames(20);
    EXPECT_EQ(PlayerSetting::LANGUAGE->Value(), "French");
    // Reads the raw key too, which proves that the value reached the preferences and not just the
    // setting object.
    EXPECT_EQ(engine::PlayerPrefs::GetString("player_setting.language"), "French");
    EXPECT_EQ(UIFormHelper::GetUIFormLogic<UIFormLanguageLogic>(), nullptr);
    // The settings popup was not reopened, so its labels can only have changed in place.
    EXPECT_EQ(TextOf(settings, "Panel/txt_title"), "Paramètres");
    EXPECT_EQ(TextOf(settings, "Panel/Music/Text"), "Musique");
    EXPECT_EQ(TextOf(settings, "Panel/btn_terms/Text"), "Conditions");

    // Reopened from the pool: the rows keep their state; a choice undone before the close
    // stores and reloads nothing.
    popup = OpenPopup<UIFormLanguageLogic>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Rows()[2]->isOn());
    Tap(popup->Rows()[1].Get());  // German
    Tap(popup->Rows()[2].Get());  // French again
    TakeAnalytics();
    // The marker is written past the localization. A reload would replace it with the French
    // title, so finding it afterwards shows that none took place.
    settings->transform()->Find("Panel/txt_title")->GetComponent<engine::Text>()->SetText("marker");
    Tap(popup->btn_close.Get());
    Frames(20);
    EXPECT_EQ(PlayerSetting::LANGUAGE->Value(), "French");
    EXPECT_EQ(TextOf(settings, "Panel/txt_title"), "marker") << "no reload";
}

// Walks one open popup through its four buttons. The links must leave both the consent and the
// application alone, cancel asks to quit, and enter stores the consent and closes.
TEST_F(SettingsPopupsTest, PrivacyRoutes) {
    // Starts from no consent, so the true seen after enter must come from that tap.
    PlayerPrefs::PRIVACY->Value(false);
    UIFormPrivacyLogic* popup = OpenPopup<UIFormPrivacyLogic>();
    ASSERT_NE(popup, nullptr);
    Picture("UIForm_Privacy");
    device::Phone::ClearCalls();
    Tap(popup->btn_terms.Get());
    Tap(popup->btn_privacy.Get());
    const Lines urls = PhoneCalls({"openURL"});
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_NE(urls[0].find("terms"), std::string::npos) << urls[0];
    EXPECT_NE(urls[1].find("privacy"), std::string::npos) << urls[1];
    EXPECT_FALSE(PlayerPrefs::PRIVACY->Value());
    EXPECT_FALSE(engine::Application::quitRequested());

    // Quitting is just a request flag here, so the popup stays usable and the test can go on to
    // enter.
    Tap(popup->btn_cancel.Get());
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_FALSE(PlayerPrefs::PRIVACY->Value()) << "declining stores nothing";

    Tap(popup->btn_enter.Get());
    EXPECT_TRUE(PlayerPrefs::PRIVACY->Value());
    Frames(20);
    EXPECT_EQ(UIFormHelper::GetUIFormLogic<UIFormPrivacyLogic>(), nullptr);
    // Nothing has been taken since SetUp, so the empty list also rules out a page report from the
    // opening.
    EXPECT_EQ(TakeAnalytics(), (Lines{})) << "the popup sends no button reports";
}

// Every label of the three popups fits its box in every language.
TEST_F(SettingsPopupsTest, TextsFitTheirBoxesInEveryLanguage) {
    for (Tallmoor::Language language : Tallmoor::AllLanguages()) {
        const std::string name = Tallmoor::ToString(language);
        SCOPED_TRACE(name);
        // The language must be stored before LoadData, which loads the texts for it; the popups
        // are opened only after that.
        PlayerSetting::LANGUAGE->Value(name);
        LocalizationHelper::LoadData();
        Frames(10);
        // All three are open together and stay so until their labels are measured.
        std::vector<UIFormBaseLogic*> popups{OpenPopup<UIFormSettingsLogic>(), OpenPopup<UIFormLanguageLogic>(),
                                             OpenPopup<UIFormPrivacyLogic>()};
        for (UIFormBaseLogic* popup : popups) {
            ASSERT_NE(popup, nullptr);
            for (engine::Text* text : popup->GetComponentsInChildren<engine::Text>()) {
                const std::string label = text->gameObject()->name() + " of " + popup->gameObject()->name();
                const engine::Rect box = static_cast<engine::RectTransform*>(text->transform())->rect();
                EXPECT_FALSE(text->text().empty()) << label;
                EXPECT_LE(text->preferredHeight(), box.height) << label << ": " << text->text();
                // The description may run over several lines, so only its height has to fit. Any
                // other label must also fit in width.
                if (text->gameObject()->name() != "txt_desc") {
                    EXPECT_LE(text->preferredWidth(), box.width) << label << ": " << text->text();
                }
            }
        }
        // The privacy popup was opened last and is photographed before it closes. The settings
        // picture below waits until both popups above it are gone.
        if (name == "Arabic" || name == "Hindi") Picture("UIForm_Privacy_" + name);
        UIFormHelper::CloseUIForm<UIFormPrivacyLogic>();
        UIFormHelper::CloseUIForm<UIFormLanguageLogic>();
        Frames(20);
        if (name == "Arabic" || name == "Hindi") Picture("UIForm_Settings_" + name);
        UIFormHelper::CloseUIForm<UIFormSettingsLogic>();
        Frames(20);
    }
}

}  // namespace
}  // namespace uiform_test
