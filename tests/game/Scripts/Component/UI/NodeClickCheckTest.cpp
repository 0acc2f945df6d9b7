/*
 * Tests the record of clicked keys and the marker that switches its "new" and "seen" objects by
 * it. A click adds the key to a saved list; a marker reads that list when it is enabled and again
 * after its own click. The tests look at the list, the stored text and the objects' active flags,
 * and one reopens the storage to show that a key outlives the run.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "framework/event/EventPool.h"
#include "framework/setting/Setting.h"
#include "game/Scripts/Component/UI/NodeClickCheck.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/SettingNode/EventArgs.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeChangeEvent.h"
#include "tests/game/Scripts/Component/WidgetFixture.h"

namespace widget_test {
namespace {

using Tallmoor::NodeClickCheck;

// Lets a test read the raw stored text, past the node that normally wraps it.
constexpr const char* STORE_KEY = "player_prefs.check_click_node";

class NodeClickCheckTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Counts setting-node change events, so a test can show that storing a key raises none.
        framework::EventPool::Subscribe(Tallmoor::EventArgs<Tallmoor::SettingNodeChangeEvent<>>::EVENT_ID,
                                        [this](const void*, const framework::GameEventArgs&) { ++changeEvents; });
    }

    // A marker on an inactive object with one "new" badge and one "seen" tick, its fields
    // set before it wakes, then shown.
    NodeClickCheck* MakeMarker(const std::string& key, engine::Button* button = nullptr) {
        // Created inactive, because on an active object the marker would wake inside AddComponent,
        // before its key and lists are set.
        engine::GameObject* go = MakeObject("Tab." + key, {200, 100}, nullptr, false);
        auto* marker = go->AddComponent<NodeClickCheck>();
        marker->key = key;
        marker->button = engine::Ref<engine::Button>(button);
        marker->showIfEmpty = {engine::Ref<engine::GameObject>(MakeObject("New", {10, 10}, go->transform()))};
        marker->showIfExists = {engine::Ref<engine::GameObject>(MakeObject("Seen", {10, 10}, go->transform()))};
        go->SetActive(true);
        return marker;
    }
    static bool Shows(NodeClickCheck* marker, int list) {
        // List 0 is showIfEmpty, any other number showIfExists. Only the first object is looked
        // at, as MakeMarker puts one in each list.
        return (list == 0 ? marker->showIfEmpty : marker->showIfExists).front()->activeSelf();
    }
    static std::vector<std::string> Seen() { return Tallmoor::PlayerPrefs::NODE_CLICK_CHECK->Value(); }

    int changeEvents = 0;
};

TEST_F(NodeClickCheckTest, AKeyIsStoredOnceSavedAndRaisesNoChangeEvent) {
    EXPECT_FALSE(NodeClickCheck::IsExists("Casual.Story"));
    NodeClickCheck::Click("Casual.Story");
    // The repeated click must leave the list alone: three clicks, two entries, in the order first
    // clicked.
    NodeClickCheck::Click("Casual.Story");
    NodeClickCheck::Click("Challenge.Elimination");
    EXPECT_EQ(Seen(), (std::vector<std::string>{"Casual.Story", "Challenge.Elimination"}));
    EXPECT_EQ(framework::Setting::GetString(STORE_KEY), R"({"value":["Casual.Story","Challenge.Elimination"]})");
    EXPECT_TRUE(NodeClickCheck::IsExists("Casual.Story"));
    EXPECT_FALSE(NodeClickCheck::IsExists("casual.story")) << "exact, case-sensitive";
    EXPECT_FALSE(NodeClickCheck::IsExists("Casual")) << "whole keys only";
    // One frame passes before the count is read, so an event held back until the next update would
    // be counted too.
    Frames(1);
    EXPECT_EQ(changeEvents, 0);
}

TEST_F(NodeClickCheckTest, AClickedKeyStaysClickedInTheNextRun) {
    NodeClickCheck::Click("Challenge.Difference");
    // Storage is closed, the world reset and the same directory opened again, so the key can only
    // come from what was saved.
    engine::PlayerPrefs::Close();
    engine::Engine::ResetWorld();
    ASSERT_TRUE(engine::PlayerPrefs::Open(DataDir()));
    EXPECT_TRUE(NodeClickCheck::IsExists("Challenge.Difference"));
}

TEST_F(NodeClickCheckTest, AMarkerShowsItsObjectsByTheKeyEachTimeItIsEnabled) {
    NodeClickCheck* marker = MakeMarker("Casual.Elimination");
    EXPECT_TRUE(Shows(marker, 0));
    EXPECT_FALSE(Shows(marker, 1));

    NodeClickCheck::Click("Casual.Elimination");
    EXPECT_TRUE(Shows(marker, 0)) << "the static click leaves the marker until it is enabled again";
    // Switching the component off and on is enough to read the list again; the object itself stays
    // active.
    marker->SetEnabled(false);
    marker->SetEnabled(true);
    EXPECT_FALSE(Shows(marker, 0));
    EXPECT_TRUE(Shows(marker, 1));
}

TEST_F(NodeClickCheckTest, ItsButtonClicksItFromTheFirstFrameOn) {
    auto* button = MakeObject("Button")->AddComponent<engine::Button>();
    NodeClickCheck* marker = MakeMarker("Challenge.Elimination", button);
    NodeClickCheck* other = MakeMarker("Casual.Story");
    // The marker listens to its button from its first frame, so a click before this one would not
    // reach it.
    Frames(1);
    button->onClick.Invoke();
    EXPECT_TRUE(marker->IsExists());
    EXPECT_FALSE(Shows(marker, 0)) << "its own click updates it at once";
    EXPECT_TRUE(Shows(marker, 1));
    EXPECT_TRUE(Shows(other, 0)) << "another key is untouched";

    // The button outlives the marker, so a listener left on it would run on a destroyed object at
    // the next click.
    engine::DestroyImmediate(marker->gameObject());
    button->onClick.Invoke();
    EXPECT_EQ(Seen().size(), 1u) << "a destroyed marker no longer listens";
}

TEST_F(NodeClickCheckTest, AuthoredClickReachesTheInstanceOperation) {
    NodeClickCheck* marker = MakeMarker("Casual.Story");
    // Click exists both as a static call with a key and as an instance call without arguments.
    // ArgKind::None selects the second, which uses the marker's own key.
    const engine::MethodInfo* click = marker->GetType().FindMethod("Click", engine::ArgKind::None);
    ASSERT_NE(click, nullptr);
    click->invoke(*marker, engine::Argument::None());
    // Unlike the static click, this one switches the marker's objects at once, without enabling it
    // again.
    EXPECT_TRUE(Shows(marker, 1));
    EXPECT_EQ(Seen(), std::vector<std::string>{"Casual.Story"});
}

}  // namespace
}  // namespace widget_test
