// The share card on the game's own template: the still copy of a level, the capture into
// the data folder and the hand-over to the share sheet.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "engine/core/Application.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicLinkingLevel.h"
#include "game/Scripts/UIForm/Popup/UIFormShareLogic.h"
#include "tests/game/uiform/UIFormFixture.h"
#include "tests/game/uiform/UIFormPictures.h"

namespace uiform_test {
namespace {

using Tallmoor::UIFormShareLogic;

const std::filesystem::path REFERENCES = std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/render";
// The limit itself still passes: a difference of 6 is accepted and 7 counts as a differing pixel.
constexpr int TOLERANCE = 6;  // per channel, out of 255

// Opens the share form with either a level or a picture and reads the results from the copy in the
// card, the file in the data folder and the recorded phone calls.
class ShareTest : public UIFormFixture {
protected:
    void SetUp() override {
        UIFormFixture::SetUp();
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        engine::Screen::SetResolution(1080, 1920);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // The card's texts are given as raw strings, so the picture comparison does not depend on
        // a loaded language.
        framework::Localization::AddRawString("UIForm.Share.Title", "Share with friends");
        framework::Localization::AddRawString("UIForm.Share.Desc", "Can your friends solve it?");
        framework::Localization::AddRawString("UIForm.Share.Share", "Share");
        device::Phone::ClearCalls();
    }
    static UIFormShareLogic* Form() { return UIFormHelper::GetUIFormLogic<UIFormShareLogic>(); }
    // The argument's type selects what the card shows: a level pointer gives a copy and a texture
    // pointer gives the picture. The opening's page report is dropped, so tests see only later
    // reports.
    UIFormShareLogic* Open(std::any argument) {
        UIFormHelper::OpenUIForm("UIForm_Share", std::move(argument));
        Frames(2);
        TakeAnalytics();
        return Form();
    }
    // A level root: a coloured board with level logic on an active and an inactive part.
    static Tallmoor::GameLevel* Level(const std::string& name, engine::Color color) {
        // The root gets a RectTransform from the start, because the size and the images below need
        // one.
        auto* go = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), name);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetSizeDelta({800, 1000});
        go->AddComponent<engine::Image>()->SetColor(color);
        auto* level = go->AddComponent<Tallmoor::GameLevel>();
        auto* part = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Part", go->transform());
        static_cast<engine::RectTransform*>(part->transform())->SetSizeDelta({300, 300});
        part->AddComponent<engine::Image>()->SetColor({1, 1, 1, 1});
        part->AddComponent<Tallmoor::LevelLogicLinkingLevel>();
        auto* hidden =
            engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Hidden", go->transform());
        hidden->AddComponent<Tallmoor::LevelLogicLinkingLevel>();
        // The inactive part is there to catch a clean-up that searches active objects only.
        hidden->SetActive(false);
        // Far outside the 1080 wide screen, so the original cannot appear in the picture, and a
        // copy found at x 0 must have been moved.
        go->transform()->SetLocalPosition({3000, 0, 0});
        return level;
    }
    static std::vector<std::string> Shares() {
        std::vector<std::string> out;
        for (const auto& call : device::Phone::Calls()) {
            // Stores the argument text as it was recorded, with brackets and quotes, so
            // comparisons have to include them.
            if (call.member == "shareImage") out.push_back(call.args);
        }
        return out;
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Compares a picture with its stored reference pixel by pixel. The sizes are asserted first
    // because one index walks both pixel arrays.
    static void ExpectLooksLike(const engine::Texture2D& picture, const std::string& name) {
        const std::filesystem::path path = REFERENCES / (name + ".png");
        // With the variable set the picture becomes the new reference and nothing is compared, so
        // such a run proves nothing about the looks.
        if (std::getenv("TALLMOOR_WRITE_RENDER_REFERENCES")) {
            const auto png = picture.EncodeToPNG();
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            std::cout << "wrote " << path << "\n";
            return;
        }
        auto reference = engine::Texture2D::LoadFromFile(path);
        ASSERT_NE(reference, nullptr) << "no reference " << path;
        ASSERT_EQ(reference->width(), picture.width());
        ASSERT_EQ(reference->height(), picture.height());
        const auto a = picture.GetPixels32(), b = reference->GetPixels32();
        int differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // The worst of the three colour channels decides and alpha is left out. Differences of
            // 2, 7 and 0 give 7, which is above 6, so the pixel counts once.
            const int d = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
            differing += d > TOLERANCE;
        }
        // The tolerance applies to a pixel's colour, not to the number of pixels, so a single one
        // beyond it fails.
        EXPECT_EQ(differing, 0) << name << ": pixels differ";
    }
};

TEST_F(ShareTest, ALevelIsShownAsAStillCopyAndOnlyTheLatest) {
    Tallmoor::GameLevel* first = Level("First", {0.9f, 0.3f, 0.3f, 1});
    Tallmoor::GameLevel* second = Level("Second", {0.2f, 0.5f, 0.9f, 1});
    Open(first);
    UIFormShareLogic* form = Open(second);
    ASSERT_NE(form, nullptr);
    // The replaced copy needs a frame to disappear before the children are counted.
    Frames(1);
    ASSERT_EQ(form->cntr_level->childCount(), 1) << "the first copy went";
    engine::GameObject* copy = form->cntr_level->GetChild(0)->gameObject();
    EXPECT_EQ(copy->name(), "Second(Clone)");
    EXPECT_FALSE(form->img_level->enabled());
    EXPECT_EQ(copy->transform()->localPosition().x, 0.0f);
    EXPECT_EQ(copy->GetComponent<Tallmoor::GameLevel>(), nullptr) << "the root component went";
    // The argument true includes inactive objects, without which the hidden part would go
    // unnoticed.
    EXPECT_TRUE(copy->GetComponentsInChildren<Tallmoor::LevelLogicBase>(true).empty()) << "inactive parts too";
    // The visible part and the hidden part carry one logic each, so two must remain; stripping the
    // original instead of the copy would leave none.
    EXPECT_EQ(second->GetComponentsInChildren<Tallmoor::LevelLogicBase>(true).size(), 2u) << "the original keeps its";
}

TEST_F(ShareTest, APictureIsShownAsIs) {
    engine::Texture2D picture(4, 4);
    UIFormShareLogic* form = Open(&picture);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->img_level->enabled());
    // Compares addresses: the form must show the given texture itself, not a duplicate.
    EXPECT_EQ(form->img_level->texture(), &picture);
}

TEST_F(ShareTest, ShareCapturesTheCardIntoTheDataFolderAndHandsItOver) {
    UIFormShareLogic* form = Open(Level("Board", {0.2f, 0.6f, 0.4f, 1}));
    ASSERT_NE(form, nullptr);
    // Goes through the button, so the report and the clip that leads to the capture are covered as
    // well.
    form->btn_share->onClick.Invoke();
    EXPECT_EQ(TakeAnalytics(), (Lines{"all_button=分享弹窗-点击分享"}));
    Frames(60);  // the clip's event at 0.35 s, then 0.5 s
    const std::filesystem::path path = engine::Application::persistentDataPath() / "data" / "share.png";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(Shares(), (std::vector<std::string>{"(\"" + path.string() + "\")"}));
    const std::string bytes = ReadFile(path);
    // A PNG starts with an 8 byte signature and a 25 byte header chunk, 33 bytes together, so a
    // longer file has data after its header.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // The signature takes 8 bytes, the chunk's length and type 8, and the width and height 8. That
    // puts the bit depth at offset 24 and the colour type at 25.
    EXPECT_EQ(bytes[24], 8) << "8 bits a channel";
    EXPECT_EQ(bytes[25], 2) << "RGB without alpha";
    ASSERT_NE(form->texture, nullptr);
    EXPECT_EQ(form->texture->width(), 860);
    EXPECT_EQ(form->texture->height(), 1320);
    ExpectLooksLike(*form->texture, "share-card");

    // A second share overwrites the file and hands over the same path.
    std::filesystem::resize_file(path, 10);
    // Called directly, this skips the button and its clip, so fewer frames are enough than above.
    form->CaptureAndShare();
    Frames(40);
    EXPECT_EQ(Shares().size(), 2u);
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(ShareTest, AFailedWriteIsOneWarningAndNoShare) {
    UIFormShareLogic* form = Open(Level("Board", {0.2f, 0.6f, 0.4f, 1}));
    // A file where the folder should be.
    std::filesystem::create_directories(engine::Application::persistentDataPath());
    // A plain file now holds the name of the data folder, so the folder cannot be created and the
    // write has to fail.
    std::ofstream(engine::Application::persistentDataPath() / "data") << "not a folder";
    log.Clear();
    form->CaptureAndShare();
    Frames(40);
    EXPECT_TRUE(Shares().empty());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);

    // The second way to fail: there is no rectangle to capture. The log is emptied again so that
    // its one warning is counted apart from the first.
    form->rectTransform = nullptr;
    log.Clear();
    form->CaptureAndShare();
    Frames(40);
    EXPECT_TRUE(Shares().empty());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

TEST_F(ShareTest, Picture) {
    Open(Level("Board", {0.2f, 0.6f, 0.4f, 1}));
    Frames(1);
    WritePicture("UIForm_Share");
}

}  // namespace
}  // namespace uiform_test
