// A level template from a file: its copies, a run through its authored events, and the
// still copy that menus show as a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/Scripts/Game/Level/InstantiateStill.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTrigger.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerDelay.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerEnabled.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerStart.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

using Tallmoor::GameLevel;
using Event = engine::InspectorEvent<>;

// Every authored event of a level tree, by where it sits.
std::vector<std::pair<std::string, const Event*>> EventsOf(engine::GameObject* root) {
    // The walk order is fixed: the level's own events first, then the relays grouped by type. Two
    // trees of the same shape therefore give lists that match index by index, which is how a copy
    // is compared with its template. The strings only label failure messages. The pointers lead
    // into the live components, so a list must not outlive its tree or a change to the level's
    // containers.
    std::vector<std::pair<std::string, const Event*>> out;
    if (auto* level = root->GetComponent<GameLevel>()) {
        out.emplace_back("passEvent", &level->passEvent);
        for (const auto& c : level->containsList) {
            out.emplace_back(c.name + ".engineEvent", &c.engineEvent);
            for (const auto& e : c.tips.events) out.emplace_back(c.name + ".tips", &e);
            for (const auto& t : c.tipsArray)
                for (const auto& e : t.events) out.emplace_back(c.name + ".tipsArray", &e);
        }
    }
    for (auto* t : root->GetComponentsInChildren<Tallmoor::LevelLogicTrigger>(true))
        out.emplace_back(t->GetName(), &t->invokeEvent);
    for (auto* t : root->GetComponentsInChildren<Tallmoor::LevelLogicTriggerDelay>(true))
        out.emplace_back(t->GetName(), &t->delayEvent);
    for (auto* t : root->GetComponentsInChildren<Tallmoor::LevelLogicTriggerStart>(true))
        out.emplace_back(t->GetName(), &t->invokeEvent);
    for (auto* t : root->GetComponentsInChildren<Tallmoor::LevelLogicTriggerEnabled>(true))
        out.emplace_back(t->GetName(), &t->invokeEvent);
    return out;
}

// A listener's target may be a game object or a component, and a component is judged by the object
// it sits on. A null target fails both casts and gives false, so a reference lost in copying
// counts as outside.
bool Inside(const engine::Object* target, const engine::GameObject* root) {
    const engine::GameObject* go = dynamic_cast<const engine::GameObject*>(target);
    if (const auto* c = dynamic_cast<const engine::Component*>(target)) go = c->gameObject();
    return go && go->transform()->IsChildOf(root->transform());
}

// Finds a direct handle on one relay of the level by its object's name. The result is null when
// either the child or the component is absent.
template <class T>
T* On(GameLevel* level, const char* child) {
    engine::Transform* t = level->transform()->Find(child);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

TEST_F(LevelFixture, ACopyKeepsEveryAuthoredListenerInsideTheCopy) {
    GameLevel* levelTemplate = LoadTemplate("GameLevel_Three.prefab");
    ASSERT_NE(levelTemplate, nullptr);
    GameLevel* copy = engine::Instantiate(levelTemplate);
    ASSERT_NE(copy, nullptr);

    const auto original = EventsOf(levelTemplate->gameObject());
    const auto copied = EventsOf(copy->gameObject());
    // The loop below indexes both lists with the same i, so a difference in length has to end the
    // test here.
    ASSERT_EQ(copied.size(), original.size());
    int listeners = 0;
    for (size_t i = 0; i < copied.size(); ++i) {
        const Event& e = *copied[i].second;
        ASSERT_EQ(e.GetPersistentEventCount(), original[i].second->GetPersistentEventCount()) << copied[i].first;
        for (int k = 0; k < e.GetPersistentEventCount(); ++k, ++listeners) {
            EXPECT_TRUE(Inside(e.GetPersistentTarget(k), copy->gameObject()))
                << copied[i].first << " listener " << k << " (" << e.GetPersistentMethodName(k) << ")";
        }
    }
    // The total keeps the loop from passing on nothing: if loading dropped the listeners, template
    // and copy would agree on zero and no target would be checked.
    EXPECT_EQ(listeners, 20);
    for (const auto& t : copy->containsList[1].tips.Transforms()) {
        EXPECT_TRUE(Inside(t.Get(), copy->gameObject()));
    }

    // The copy starts as authored, with the numbers the template was given.
    EXPECT_EQ(copy->containsList.size(), 3u);
    EXPECT_EQ(copy->errorList.size(), 2u);
    EXPECT_EQ(copy->originIndex, 12);
    EXPECT_EQ(copy->index, 3);
    EXPECT_FALSE(copy->tips);
    EXPECT_FALSE(copy->tipsData.has_value());
    EXPECT_TRUE(copy->finishList.empty());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
}

TEST_F(LevelFixture, ALevelFromAFilePlaysThroughItsAuthoredEvents) {
    LevelScreenProbe* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    GameLevel* levelTemplate = LoadTemplate("GameLevel_Three.prefab");
    ASSERT_NE(levelTemplate, nullptr);
    GameLevel* level = engine::Instantiate(levelTemplate, screen->levelContainer.Get());
    ASSERT_NE(level, nullptr);
    Frames(1);
    // Taking the journal also empties it, so each later expectation holds only the lines written
    // since the previous one.
    EXPECT_EQ(TakeJournal(), (Lines{"enabled", "started"}));
    // The ShowYes relay's argument is the copy's own object: moving the template's does
    // not change where the tick goes.
    levelTemplate->transform()->Find("Mark")->SetLocalPosition({-1, -1, 0});

    // An error and the first of three conditions. Neither ShowYes line reads (-1,-1), the place
    // the template's Mark was just moved to.
    On<Tallmoor::LevelLogicTrigger>(level, "ErrorX")->Trigger();
    On<Tallmoor::LevelLogicTrigger>(level, "FinishA")->Trigger();
    EXPECT_EQ(TakeJournal(),
              (Lines{"error:x", "ShowNo(7,8)", "met a", "finish:a", "ShowYes(10,20)", "ShowYes(50,60)"}));

    // The delay is bracketed: nothing after 0.99 s, the condition met by 1.01 s.
    On<Tallmoor::LevelLogicTriggerDelay>(level, "DelayB")->Trigger();
    Step(0.99f);
    EXPECT_EQ(TakeJournal(), Lines{});
    Step(0.02f);
    EXPECT_EQ(TakeJournal(), (Lines{"met b", "finish:b"}));

    // The third condition completes the level, so passEvent and the manager's pass follow in the
    // same journal. The ErrorX trigger after it leaves no "error:x" line, as it did before the
    // pass.
    On<Tallmoor::LevelLogicTrigger>(level, "FinishC")->Trigger();
    On<Tallmoor::LevelLogicTrigger>(level, "ErrorX")->Trigger();  // after the pass: nothing
    EXPECT_EQ(TakeJournal(), (Lines{"met c", "finish:c", "ShowYes(0,0)", "passEvent", "Manager.Pass"}));
    // The next button is bracketed too: still absent 0.65 s after the pass, shown by 0.66 s.
    Step(0.65f);
    EXPECT_EQ(TakeJournal(), Lines{});
    Step(0.01f);
    EXPECT_EQ(TakeJournal(), (Lines{"ShowNextButton"}));

    On<Tallmoor::LevelLogicTrigger>(level, "Reset")->Trigger();
    Step(0.6f);
    EXPECT_EQ(TakeJournal(), (Lines{"Revert"}));
    EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0u);
}

TEST_F(LevelFixture, AStillCopyRunsNoLevelLogic) {
    LevelScreenProbe* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    GameLevel* levelTemplate = LoadTemplate("GameLevel_Three.prefab");
    ASSERT_NE(levelTemplate, nullptr);
    // Counted before copying and compared again afterwards, to show that the logic is stripped
    // from the copy and not from the template.
    const size_t logicInTemplate = levelTemplate->GetComponentsInChildren<Tallmoor::LevelLogicBase>(true).size();
    ASSERT_EQ(logicInTemplate, 7u);

    engine::GameObject* still = Tallmoor::InstantiateStill(levelTemplate->gameObject(), screen->levelContainer.Get());
    ASSERT_NE(still, nullptr);
    // Two frames give an enable or start relay that survived the copying time to write to the
    // journal.
    Frames(2);
    // No enable or start relay ran, and none is left.
    EXPECT_EQ(TakeJournal(), Lines{});
    EXPECT_TRUE(still->GetComponentsInChildren<Tallmoor::LevelLogicBase>(true).empty());
    EXPECT_EQ(levelTemplate->GetComponentsInChildren<Tallmoor::LevelLogicBase>(true).size(), logicInTemplate);

    // The rest of the picture is there, active, placed as a copy under that parent.
    EXPECT_TRUE(still->activeInHierarchy());
    EXPECT_EQ(still->transform()->parent(), screen->levelContainer.Get());
    EXPECT_EQ(still->transform()->localPosition(), engine::Vector3(400, 300, 0));
    // Only components go: the root has as many children as the template's, and the GameLevel
    // component checked below stays on it.
    EXPECT_EQ(still->transform()->childCount(), levelTemplate->transform()->childCount());
    auto* root = still->GetComponent<GameLevel>();
    ASSERT_NE(root, nullptr);
    // The events that remain, those of the GameLevel itself, must still point into the still and
    // not back at the template.
    for (const auto& [where, e] : EventsOf(still)) {
        for (int k = 0; k < e->GetPersistentEventCount(); ++k) {
            EXPECT_TRUE(Inside(e->GetPersistentTarget(k), still)) << where;
        }
    }
    for (const engine::GameObject* r : engine::World::ActiveScene().GetRootGameObjects()) {
        EXPECT_NE(r->name(), "InstantiateStill") << "the holder it was built in is gone";
    }

    // As a scene root it keeps the template's world placement.
    engine::GameObject* rootStill = Tallmoor::InstantiateStill(levelTemplate->gameObject());
    ASSERT_NE(rootStill, nullptr);
    EXPECT_EQ(rootStill->transform()->parent(), nullptr);
    EXPECT_EQ(rootStill->transform()->position(), levelTemplate->transform()->position());

    // Clearing first makes the count below belong to the null call alone, which returns null and
    // logs one error.
    log.Clear();
    EXPECT_EQ(Tallmoor::InstantiateStill(nullptr), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

}  // namespace
}  // namespace level_test
