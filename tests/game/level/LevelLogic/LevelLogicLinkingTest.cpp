/*
 * Switches toggles on and off, by touch and by call, and checks how a level pairs them. The first
 * toggle switched on becomes the selection; a second one from the same group matches it, both
 * raise linkEvent in the order they were selected, and the pair leaves the group's list.
 * linkAllList follows once no group has a toggle left waiting. MakePuzzle fills the groups while
 * the holder is inactive, so the components wake with their lists complete.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicLinkingLevel.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicLinkingToggle.h"
#include "tests/game/level/LevelLogic/LevelLogicInputFixture.h"

namespace levellogic_test {
namespace {

using engine::Ref;
using engine::Vector2;
using Tallmoor::LevelLogicLinkingLevel;
using Tallmoor::LevelLogicLinkingToggle;

class LevelLogicLinkingTest : public LevelLogicInputTest {
protected:
    // Groups of toggle names, each toggle a 100 x 100 box in a row along the screen.
    void MakePuzzle(const std::vector<std::vector<std::string>>& groups) {
        toggles.clear();
        engine::GameObject* holder = MakeRect("Puzzle", CENTRE, {1080, 400});
        holder->SetActive(false);
        level = holder->AddComponent<LevelLogicLinkingLevel>();
        Note(level->linkAllList, "all");
        // Centres are 150 apart and boxes 100 wide, so a tap on one cannot touch its neighbour;
        // the five toggles of the largest puzzle end at x = 700, inside the 1080 screen.
        float x = 100;
        for (const auto& names : groups) {
            LevelLogicLinkingLevel::Data data;
            for (const std::string& name : names) {
                engine::GameObject* go = MakeRect(name, {x, CENTRE.y}, {100, 100}, holder->transform());
                go->AddComponent<engine::Image>();
                auto* t = go->AddComponent<LevelLogicLinkingToggle>();
                Note(t->linkEvent, name);
                toggles[name] = t;
                where[name] = {x, CENTRE.y};
                data.list.emplace_back(t);
                x += 150;
            }
            level->list.push_back(std::move(data));
        }
        holder->SetActive(true);
    }
    // No touch and no frame is involved: tests that call this read the journal at once, so
    // matching has to happen inside the call.
    void On(const std::string& name) { toggles.at(name)->SetIsOn(true); }
    void Off(const std::string& name) { toggles.at(name)->SetIsOn(false); }
    bool IsOn(const std::string& name) { return toggles.at(name)->isOn(); }

    LevelLogicLinkingLevel* level = nullptr;
    std::map<std::string, LevelLogicLinkingToggle*> toggles;
    std::map<std::string, Vector2> where;
};

TEST_F(LevelLogicLinkingTest, PairsMatchByTapsInEitherOrderAndTheLastMatchLinksAll) {
    MakePuzzle({{"A", "B"}, {"C", "D"}});
    Tap(where["A"]);
    Tap(where["B"]);
    EXPECT_EQ(Take(), Lines({"A", "B"})) << "the earlier toggle first";
    EXPECT_TRUE(IsOn("A") && IsOn("B")) << "matched toggles stay on";
    Tap(where["D"]);
    Tap(where["C"]);
    EXPECT_EQ(Take(), Lines({"D", "C", "all"}));
    EXPECT_EQ(level->lastToggle(), nullptr);
}

TEST_F(LevelLogicLinkingTest, SelectionRules) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;  // "+X" switches X on, "-X" off
        Lines events;
        const char* selected;  // the selection afterwards, "" for none
    };
    // In the first case C takes over and A is dropped without an event. In the second A stays
    // selected while it is off, so B still matches it. In the last A and B are already matched; E
    // is then selected and A, switched on anew, pairs with E, while "all" stays away because C and
    // D still wait.
    const Case cases[] = {
        {"another group takes over the selection", {"+A", "+C", "+D"}, {"C", "D"}, ""},
        {"switching off keeps the selection", {"+A", "-A", "+B"}, {"A", "B"}, ""},
        {"the same toggle again stays selected", {"+A", "-A", "+A"}, {}, "A"},
        {"a matched toggle matches once more with one still waiting in its group",
         {"+A", "+B", "-A", "+E", "+A"},
         {"A", "B", "E", "A"},
         ""},
    };
    for (const Case& c : cases) {
        Rebuild();
        MakePuzzle({{"A", "B", "E"}, {"C", "D"}});
        for (const std::string& s : c.steps) s[0] == '+' ? On(s.substr(1)) : Off(s.substr(1));
        EXPECT_EQ(Take(), c.events) << c.name;
        LevelLogicLinkingToggle* selected = level->lastToggle();
        EXPECT_EQ(selected ? selected->gameObject()->name() : "", c.selected) << c.name;
    }
    // The toggle that lost the selection is switched off.
    Rebuild();
    MakePuzzle({{"A", "B"}, {"C", "D"}});
    On("A");
    On("C");
    EXPECT_FALSE(IsOn("A"));
    EXPECT_TRUE(IsOn("C"));
}

TEST_F(LevelLogicLinkingTest, AGroupOfThreeLeavesOneAloneAndNeverLinksAll) {
    MakePuzzle({{"A", "B", "C"}});
    On("A");
    On("C");
    On("B");
    EXPECT_EQ(Take(), Lines({"A", "C"}));
    // A and C have left the list and B has no partner, so the list cannot become empty, which is
    // what linking all waits for.
    EXPECT_EQ(level->list[0].list.size(), 1u);
}

TEST_F(LevelLogicLinkingTest, ListenersThatSwitchTogglesInsideTheirOwnHandlersMeetASettledPuzzle) {
    MakePuzzle({{"A", "B"}, {"C", "D"}});
    // A matched toggle switches itself off (making it look used), the other switches C on.
    toggles["A"]->linkEvent.AddListener([this] { Off("A"); });
    toggles["B"]->linkEvent.AddListener([this] { On("C"); });
    On("A");
    // The pair is settled and the selection cleared before the two events go out. If the selection
    // were cleared afterwards, the C that B's listener switches on would be lost and D would find
    // no partner.
    On("B");
    EXPECT_EQ(Take(), Lines({"A", "B"}));
    EXPECT_FALSE(IsOn("A"));
    EXPECT_EQ(level->lastToggle(), toggles["C"]) << "the nested switch met no half-done match";
    On("D");
    EXPECT_EQ(Take(), Lines({"C", "D", "all"})) << "all linked once";

    // A toggle switched back off by an earlier listener of its own change is not selected.
    Rebuild();
    MakePuzzle({{"A", "B"}, {"C", "D"}});
    toggles["A"]->onValueChanged.AddListener([this](bool on) {
        if (on) Off("A");
    });
    // The level listens from creation, so its listener comes first; re-add it after ours.
    engine::GameObject* holder = level->gameObject();
    holder->SetActive(false);
    // Just the level component goes; the toggles keep their listeners, so the new level's listener
    // is added behind the test's own.
    engine::Destroy(level);
    Frames(1);
    auto* again = holder->AddComponent<LevelLogicLinkingLevel>();
    again->list = {LevelLogicLinkingLevel::Data{{Ref(toggles["A"]), Ref(toggles["B"])}}};
    holder->SetActive(true);
    On("A");
    EXPECT_EQ(again->lastToggle(), nullptr);
    // A was not selected, so B becomes the first selection and finds nothing to match.
    On("B");
    EXPECT_TRUE(Take().empty());
}

TEST_F(LevelLogicLinkingTest, TemplatesAuthorTheGroups) {
    // The list refers to the ids of the toggle components, 11 and 21, not to those of their
    // objects, 10 and 20.
    const auto t = engine::Template::Parse(R"({"root": {"id": 1, "name": "Puzzle",
        "components": [{"id": 2, "type": "Tallmoor.LevelLogicLinkingLevel",
                        "fields": {"list": [{"list": [{"ref": 11}, {"ref": 21}]}]}}],
        "children": [
          {"id": 10, "name": "A", "components": [{"id": 11, "type": "Tallmoor.LevelLogicLinkingToggle"}]},
          {"id": 20, "name": "B", "components": [{"id": 21, "type": "Tallmoor.LevelLogicLinkingToggle"}]}]}})",
                                           "Assets/linking.prefab");
    ASSERT_TRUE(t.has_value());
    engine::GameObject* root = t->Instantiate();
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
    auto* linking = root->GetComponent<LevelLogicLinkingLevel>();
    Note(linking->linkAllList, "all");
    auto* a = root->transform()->Find("A")->gameObject()->GetComponent<LevelLogicLinkingToggle>();
    auto* b = root->transform()->Find("B")->gameObject()->GetComponent<LevelLogicLinkingToggle>();
    a->SetIsOn(true);
    b->SetIsOn(true);
    // The toggles' own events have no Note here, so one line is all that appears; the single pair
    // empties the only group.
    EXPECT_EQ(Take(), Lines({"all"}));
}

}  // namespace
}  // namespace levellogic_test
