/*
 * Puts the localization components on live objects and checks what they do to a text, a rich
 * label, an image or a position. A component applies its entry when its path or arguments are set,
 * and again when the event for a read dictionary file arrives; both moments look up the static
 * dictionary and, for images and positions, the current language. A test therefore adds its
 * strings or list entries first and triggers the component afterwards. Dictionary, event pool and
 * language setting are shared static state, so the order of the steps inside a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Text.h"
#include "framework/event/EventPool.h"
#include "framework/localization/LoadDictionaryEventArgs.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/Localization/LocalizationImage.h"
#include "game/Scripts/AppFramework/Localization/LocalizationPosition.h"
#include "game/Scripts/AppFramework/Localization/LocalizationText.h"
#include "game/Scripts/AppFramework/Localization/LocalizationTextSplit.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "tests/support/WorldTest.h"

namespace Tallmoor {
namespace {

using framework::Localization;

class LocalizationComponentsTest : public testing_support::WorldTest {
protected:
    // The language lives in a static setting and one test here switches it to German, so it is put
    // back to English before the body of a test runs.
    void SetUp() override {
        WorldTest::SetUp();
        PlayerSetting::LANGUAGE->Value("English");
    }
    // What the framework fires after each dictionary file it has read.
    void DictionaryRead() {
        // The frame run after firing gives handlers that are called on the next update their turn,
        // so a caller can check results as soon as this returns.
        framework::EventPool::Fire(nullptr, framework::LoadDictionarySuccessEventArgs::Create("file", 0, {}));
        Frames(1);
    }
    // Counts the handlers of the whole pool for this event, not those of one component; compare it
    // with an earlier reading rather than with a fixed number.
    static int Subscribers() {
        return static_cast<int>(
            framework::EventPool::SubscriberCount(framework::EventId<framework::LoadDictionarySuccessEventArgs>()));
    }
    engine::Text* MakeText(const std::string& name, const std::string& shown) {
        auto* go = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), name);
        auto* text = go->AddComponent<engine::Text>();
        text->SetText(shown);
        return text;
    }
};

TEST_F(LocalizationComponentsTest, ATextKeepsItsAuthoredTextUntilItsKeyIsRead) {
    auto* text = MakeText("Label", "authored");
    auto* loc = text->gameObject()->AddComponent<LocalizationText>();
    // The key is not in the dictionary yet, and a failed lookup must not overwrite the authored
    // text.
    loc->SetPath("Message.GiftCooldown");
    EXPECT_EQ(text->text(), "authored");

    Localization::AddRawString("Message.GiftCooldown", "Next gift in {0} and {1}");
    DictionaryRead();
    EXPECT_EQ(text->text(), "Next gift in {0} and {1}");
    // New arguments are applied at once, without another event. One argument meets two
    // placeholders: {0} becomes 5, and {1} stays as written instead of failing the whole text.
    loc->SetArgs(std::vector<engine::FormatArg>{engine::FormatArg(5)});
    EXPECT_EQ(text->text(), "Next gift in 5 and {1}");

    // An empty key leaves the text for the screen to blank.
    loc->SetPath("");
    EXPECT_EQ(text->text(), "Next gift in 5 and {1}");
}

TEST_F(LocalizationComponentsTest, ARichLabelIsWrittenAndAnObjectWithoutTextWarns) {
    auto* go = engine::GameObject::Create("Rich");
    auto* rich = go->AddComponent<engine::RichTextLabel>();
    auto* bare = engine::GameObject::Create("Bare");
    // Added before the paths are set, so SetPath finds the key itself and no event is needed.
    Localization::AddRawString("K", "hello");
    go->AddComponent<LocalizationText>()->SetPath("K");
    bare->AddComponent<LocalizationText>()->SetPath("K");
    EXPECT_EQ(rich->text(), "hello");
    // The warning names the object and then the key, which is what leads back to the misconfigured
    // object.
    EXPECT_TRUE(log.Contains("未找到可替换的文本组件,Bare,K"));
}

TEST_F(LocalizationComponentsTest, TheSubscriptionEndsWithTheComponent) {
    // Taken before the component exists, so the later counts show its own share: one more while it
    // lives, none after it is destroyed.
    const int before = Subscribers();
    auto* text = MakeText("Label", "authored");
    auto* loc = text->gameObject()->AddComponent<LocalizationText>();
    loc->SetPath("K");
    EXPECT_EQ(Subscribers(), before + 1);

    // A disabled component still re-applies; a destroyed one is never called.
    loc->SetEnabled(false);
    Localization::AddRawString("K", "v1");
    DictionaryRead();
    EXPECT_EQ(text->text(), "v1");

    // Destroyed immediately rather than at the end of a frame, because the count is read on the
    // next line. From here on loc must not be used.
    engine::World::DestroyImmediate(loc);
    EXPECT_EQ(Subscribers(), before);
    // The dictionary is emptied so that v2 is the text a lookup would now give. If the handler
    // still ran, the label would change, so the old v1 proves that it did not.
    Localization::RemoveAllRawStrings();
    Localization::AddRawString("K", "v2");
    DictionaryRead();
    EXPECT_EQ(text->text(), "v1");
}

// With n words the left side gets n / 2 rounded down and the right side gets the rest: five words
// give 2 and 3. Runs of spaces count as one separator and outer spaces are dropped. Fewer than two
// words cannot be split, and Split returns false.
TEST_F(LocalizationComponentsTest, SplitPutsTheFirstHalfOfTheWordsLeft) {
    struct Case {
        const char* text;
        bool split;
        const char* left;
        const char* right;
    };
    const std::vector<Case> cases = {
        {"A B", true, "A", "B"},         {"A B C", true, "A", "B C"},
        {"A B C D", true, "A B", "C D"}, {"A B C D E", true, "A B", "C D E"},
        {"  A   B  ", true, "A", "B"},   {"A", false, "", ""},
        {"   ", false, "", ""},
    };
    for (const auto& c : cases) {
        std::string left;
        std::string right;
        EXPECT_EQ(LocalizationTextSplit::Split(c.text, left, right), c.split) << c.text;
        // The empty halves in the rows that do not split are fillers, so the outputs are compared
        // only after a successful split.
        if (c.split) {
            EXPECT_EQ(left, c.left) << c.text;
            EXPECT_EQ(right, c.right) << c.text;
        }
    }
}

TEST_F(LocalizationComponentsTest, SplitTextShowsBothHalvesAndKeepsThemForOneWord) {
    auto* left = MakeText("Left", "l");
    auto* right = MakeText("Right", "r");
    auto* split = left->gameObject()->AddComponent<LocalizationTextSplit>();
    split->SetTxtRight(right);
    Localization::AddRawString("Two", "Tap here");
    Localization::AddRawString("One", "Tap");
    split->SetArgs(std::vector<engine::FormatArg>{engine::FormatArg(1)});  // not used by a split
    split->SetPath("Two");
    EXPECT_EQ(left->text(), "Tap");
    EXPECT_EQ(right->text(), "here");

    // A single word leaves both labels as they were. The left one would read "Tap" either way, so
    // the "here" still on the right is the check that tells.
    split->SetPath("One");
    EXPECT_EQ(left->text(), "Tap");
    EXPECT_EQ(right->text(), "here");
    EXPECT_TRUE(log.Contains("字符串长度不对"));
}

// No frame is run in this test, so a marker that has moved was moved inside SetPath itself.
TEST_F(LocalizationComponentsTest, SplitRebuildsItsNearestHorizontalGroupAtOnce) {
    // Row (group) > rowMarker, Box (group) > boxMarker, the split text.
    auto rect = [](const std::string& name, engine::Transform* parent) {
        auto* go = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), name);
        if (parent) go->transform()->SetParent(parent, false);
        // The cast holds because the object was created with a RectTransform as its transform.
        return static_cast<engine::RectTransform*>(go->transform());
    };
    auto* row = rect("Row", nullptr);
    row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    auto* rowMarker = rect("RowMarker", row);
    auto* box = rect("Box", row);
    box->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    auto* boxMarker = rect("BoxMarker", box);
    auto* left = MakeText("Left", "l");
    left->transform()->SetParent(box, false);
    auto* split = left->gameObject()->AddComponent<LocalizationTextSplit>();
    split->SetTxtRight(MakeText("Right", "r"));
    Localization::AddRawString("One", "Tap");
    Localization::AddRawString("Two", "Tap here");

    // Even a one-word text lays its group out.
    boxMarker->SetAnchoredPosition({999, 999});
    split->SetPath("One");
    EXPECT_NE(boxMarker->anchoredPosition().x, 999);

    // Its own group hidden: the outer row is not this text's layout.
    box->gameObject()->SetActive(false);
    // Set after the box is hidden, so that a move caused by the hiding itself could not be
    // mistaken for a rebuild by SetPath. The row is still active and would move this marker if the
    // search went on past the box.
    rowMarker->SetAnchoredPosition({999, 999});
    split->SetPath("Two");
    // The label still held "l", as the one-word text wrote nothing; "Tap" shows that a text is
    // written even while its object is inactive.
    EXPECT_EQ(left->text(), "Tap");
    EXPECT_EQ(rowMarker->anchoredPosition().x, 999);
}

TEST_F(LocalizationComponentsTest, APositionMovesOnlyAlongItsFreeAxes) {
    auto* go = engine::GameObject::Create("Moved");
    go->transform()->SetLocalPosition({1, 2, 3});
    auto* pos = go->AddComponent<LocalizationPosition>();
    // Every language got the position at creation.
    EXPECT_EQ(pos->dataList().size(), 19u);
    pos->ignoreAxis().x = true;
    // The list already has an English entry with the creation position (1, 2, 3). The new one goes
    // in front because the first entry that matches the language is the one used.
    pos->dataList().insert(pos->dataList().begin(), {Language::English, {10, 20, 30}});
    // Differs from both entries on all axes, so each result shows its source: x stays 4 because it
    // is ignored, while y and z become 20 and 30 from the new entry.
    go->transform()->SetLocalPosition({4, 5, 6});
    DictionaryRead();
    const engine::Vector3 p = go->transform()->localPosition();
    EXPECT_FLOAT_EQ(p.x, 4);
    EXPECT_FLOAT_EQ(p.y, 20);
    EXPECT_FLOAT_EQ(p.z, 30);
}

}  // namespace
}  // namespace Tallmoor

namespace Tallmoor {
namespace {

TEST_F(LocalizationComponentsTest, AnImageTakesItsLanguageSpriteAtNativeSize) {
    auto* go = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Picture");
    auto* image = go->AddComponent<engine::Image>();
    auto* loc = go->AddComponent<LocalizationImage>();
    EXPECT_EQ(loc->dataList().size(), 19u);  // each language keeps the (empty) sprite it had

    // Changed after the component was added; the language is looked up when the entry is applied,
    // not remembered from creation.
    PlayerSetting::LANGUAGE->Value("German");
    engine::Texture2D texture(40, 20);
    auto sprite = engine::Sprite::Create(&texture, engine::Rect(0, 0, 40, 20));
    // Placed ahead of the German entry made at creation, which would otherwise match first with
    // its empty sprite.
    loc->dataList().insert(loc->dataList().begin(), {Language::German, engine::Ref<engine::Sprite>(sprite.get())});
    DictionaryRead();
    EXPECT_EQ(image->sprite(), sprite.get());
    auto* rect = static_cast<engine::RectTransform*>(go->transform());
    // The sprite covers the whole 40 by 20 texture, and the rect takes that size along with the
    // sprite.
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 40);
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 20);
}

}  // namespace
}  // namespace Tallmoor
