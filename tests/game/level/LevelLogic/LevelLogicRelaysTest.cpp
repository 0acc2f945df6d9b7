/*
 * Checks the small relay components that turn enabling, starting, disabling, a call or a delay
 * into an event, and the one that copies an object. The first fixture builds a level from a JSON
 * template whose relays are wired to RelaySink, which notes every call in one shared list, so
 * tests compare the order of events. The second fixture creates a lone delay relay from code and
 * records the game time of each firing relative to a base, stepping frames of a quarter second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTrigger.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerDelay.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerDisabled.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerEnabled.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerInstantiate.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerStart.h"
#include "tests/support/WorldTest.h"

namespace levellogic_test {
namespace {

using engine::GameObject;
using engine::LogType;
using engine::Time;
using Lines = std::vector<std::string>;
using namespace Tallmoor;

// The listener the templates below wire their relays to.
class RelaySink : public engine::MonoBehaviour {
    ENGINE_OBJECT(RelaySink, engine::MonoBehaviour)
public:
    // The list is static, so it outlives any one sink and can still be read after the level has
    // been destroyed. It also carries over from test to test, which is why SetUp empties it.
    static Lines& Calls() {
        static Lines calls;
        return calls;
    }
    void Note(const std::string& what) { Calls().push_back(what); }
    // Templates name the method as text, so it has to be bound under the same name that Wire
    // writes.
    static void Bind(engine::TypeBuilder<RelaySink>& b) { b.Method("Note", &RelaySink::Note); }
};
ENGINE_REGISTER(RelaySink, "Test.LevelLogicRelaySink")

std::string Wire(const std::string& what) {
    // The reference 2 is the id of the sink component in the level template below, and the two
    // must stay equal. The text is pasted in without escaping, so it must not contain quotes or
    // backslashes.
    return R"([{"target": {"ref": 2}, "method": "Note", "mode": "string", "arg": ")" + what + R"("}])";
}

// Level (sink 2) > Relays (10: the six relays) and Prefab (30, inactive, at (5, 6)).
const std::string kLevel = R"({"root": {"id": 1, "name": "Level",
    "components": [{"id": 2, "type": "Test.LevelLogicRelaySink"}],
    "children": [
      {"id": 10, "name": "Relays", "components": [
        {"id": 11, "type": "Tallmoor.LevelLogicTriggerEnabled", "fields": {"invokeEvent": )" +
                           Wire("enabled") + R"(}},
        {"id": 12, "type": "Tallmoor.LevelLogicTriggerStart", "fields": {"invokeEvent": )" +
                           Wire("start") + R"(}},
        {"id": 13, "type": "Tallmoor.LevelLogicTriggerDisabled", "fields": {"invokeEvent": )" +
                           Wire("disabled") + R"(}},
        {"id": 14, "type": "Tallmoor.LevelLogicTrigger", "fields": {"invokeEvent": )" +
                           Wire("gate") + R"(}},
        {"id": 15, "type": "Tallmoor.LevelLogicTriggerDelay", "fields": {"time": 0.5, "delayEvent": )" +
                           Wire("delay") + R"(,
                 "repeatedCancelLast": false, "repeatedCancelThis": true}},
        {"id": 16, "type": "Tallmoor.LevelLogicTriggerInstantiate", "fields": {"target": {"ref": 30}}}]},
      {"id": 30, "name": "Prefab", "active": false,
       "transform": {"fields": {"localPosition": [5, 6, 0]}}}]}})";

class LevelLogicRelaysTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Has to come before Instantiate, because the enabled relay already fires while the level
        // is being created and its note would be lost if the list were emptied afterwards.
        RelaySink::Calls().clear();
        const auto t = engine::Template::Parse(kLevel, "Assets/relays.prefab");
        ASSERT_TRUE(t.has_value());
        level = t->Instantiate();
        relays = level->transform()->Find("Relays")->gameObject();
    }
    Lines& Calls() { return RelaySink::Calls(); }

    GameObject* level = nullptr;
    GameObject* relays = nullptr;
};

TEST_F(LevelLogicRelaysTest, TemplatesAuthorEveryRelayWithItsFieldsAndOperations) {
    EXPECT_EQ(log.Count(LogType::Warning), 0u) << "every authored field is known";
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    auto* delay = relays->GetComponent<LevelLogicTriggerDelay>();
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->time, 0.5f);
    EXPECT_TRUE(delay->repeatedCancelThis);
    // The reference to id 30 must resolve to the Prefab object inside this instance of the level.
    EXPECT_EQ(relays->GetComponent<LevelLogicTriggerInstantiate>()->target.Get(),
              level->transform()->Find("Prefab")->gameObject());
    // The operations inspector events call, by name and argument kind.
    const auto has = [](const engine::TypeInfo& t, const char* name, engine::ArgKind kind) {
        // The lookup needs both name and argument kind to match, since an event wired in a
        // template finds its operation by the two together. Renaming an operation or changing its
        // parameter would break authored levels without any compile error.
        return t.FindMethod(name, kind) != nullptr;
    };
    EXPECT_TRUE(has(engine::TypeOf<LevelLogicTrigger>(), "Trigger", engine::ArgKind::None));
    EXPECT_TRUE(has(engine::TypeOf<LevelLogicTriggerDelay>(), "Trigger", engine::ArgKind::None));
    EXPECT_TRUE(has(engine::TypeOf<LevelLogicTriggerDelay>(), "TriggerSecond", engine::ArgKind::Float));
    EXPECT_TRUE(has(engine::TypeOf<LevelLogicTriggerDelay>(), "Stop", engine::ArgKind::None));
    EXPECT_TRUE(has(engine::TypeOf<LevelLogicTriggerInstantiate>(), "Trigger", engine::ArgKind::None));
    for (const auto* t : {&engine::TypeOf<LevelLogicTrigger>(), &engine::TypeOf<LevelLogicTriggerStart>(),
                          &engine::TypeOf<LevelLogicTriggerEnabled>(), &engine::TypeOf<LevelLogicTriggerDisabled>(),
                          &engine::TypeOf<LevelLogicTriggerDelay>(), &engine::TypeOf<LevelLogicTriggerInstantiate>()}) {
        EXPECT_TRUE(t->IsA(engine::TypeOf<LevelLogicBase>())) << t->Name();
    }
}

TEST_F(LevelLogicRelaysTest, LifeCycleRelaysEnableBeforeStartAndDisableOnDeactivationAndDestroy) {
    EXPECT_EQ(Calls(), Lines({"enabled"})) << "enabled right after creation, before any start step";
    Frames(1);
    EXPECT_EQ(Calls(), Lines({"enabled", "start"}));
    Frames(3);
    EXPECT_EQ(Calls().size(), 2u) << "start runs once";

    relays->SetActive(false);
    relays->SetActive(true);
    auto* disabled = relays->GetComponent<LevelLogicTriggerDisabled>();
    // Toggles this one component, not the object, so the enabled relay next to it stays silent:
    // the toggle adds a single "disabled", while the object's toggle before it added "disabled"
    // and "enabled".
    disabled->SetEnabled(false);
    disabled->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Calls(), Lines({"enabled", "start", "disabled", "enabled", "disabled"}))
        << "each becoming inactive and active again, never a second start";

    Calls().clear();
    // The sink sits on the root and goes with the level, yet the note still has to arrive, and
    // exactly once.
    engine::Destroy(level);  // a level reset
    Frames(1);
    EXPECT_EQ(Calls(), Lines({"disabled"}));
}

TEST_F(LevelLogicRelaysTest, AStartRelayCreatedDisabledStartsWhenFirstEnabled) {
    GameObject* other = GameObject::Create("Late", level->transform());
    // The object is inactive while the component is added and disabled, so the relay cannot start
    // before the test has set it up. Activating the object afterwards leaves just the component's
    // own flag holding it back.
    other->SetActive(false);
    auto* late = other->AddComponent<LevelLogicTriggerStart>();
    late->SetEnabled(false);
    late->invokeEvent.AddListener([this] { Calls().push_back("late start"); });
    other->SetActive(true);
    Frames(3);
    EXPECT_EQ(Calls(), Lines({"enabled", "start"}));
    late->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Calls(), Lines({"enabled", "start", "late start"}));
}

TEST_F(LevelLogicRelaysTest, TheGateRelaysOnlyWhileLive) {
    auto* gate = relays->GetComponent<LevelLogicTrigger>();
    Calls().clear();
    gate->Trigger();
    // Three ways of not being live follow, each undone before the next: the component disabled,
    // its own object inactive, and the parent inactive.
    gate->SetEnabled(false);
    gate->Trigger();
    gate->SetEnabled(true);
    relays->SetActive(false);
    gate->Trigger();
    relays->SetActive(true);
    level->SetActive(false);
    gate->Trigger();
    level->SetActive(true);
    Calls().clear();
    gate->Trigger();
    EXPECT_EQ(Calls(), Lines({"gate"}));
}

TEST_F(LevelLogicRelaysTest, InstantiateAddsActiveCopiesAsLastChildrenAtTheTargetsLocalPlace) {
    auto* copier = relays->GetComponent<LevelLogicTriggerInstantiate>();
    // Moving the parent away tells a kept local position from a kept world position: a copy that
    // held its world place would read (-95, 6, 0) here instead of (5, 6, 0).
    relays->transform()->SetLocalPosition({100, 0, 0});
    GameObject::Create("Existing", relays->transform());
    copier->Trigger();
    copier->Trigger();
    ASSERT_EQ(relays->transform()->childCount(), 3);
    // Child 0 is the object that was there before, so the copies have to be children 1 and 2.
    for (int i = 1; i < 3; ++i) {
        GameObject* copy = relays->transform()->GetChild(i)->gameObject();
        EXPECT_TRUE(copy->activeSelf()) << i;
        EXPECT_EQ(copy->transform()->localPosition(), (engine::Vector3{5, 6, 0})) << i;
    }
    EXPECT_FALSE(level->transform()->Find("Prefab")->gameObject()->activeSelf()) << "the target stays as it was";

    relays->SetActive(false);
    copier->Trigger();
    EXPECT_EQ(relays->transform()->childCount(), 4) << "not gated";
    relays->SetActive(true);

    // The trigger without a target must add no child, so the count stays at the four from before.
    copier->target = nullptr;
    copier->Trigger();
    EXPECT_EQ(relays->transform()->childCount(), 4);
    EXPECT_EQ(log.Count(LogType::Warning), 1u) << "a missing target is one warning";
}

// ---- the delay relay ----------------------------------------------------------------

constexpr float kFrame = 0.25f;

// Builds the relay from code, without a template. Each test starts with one timer of 2 seconds
// whose policies are left at their defaults, and the test on self-triggering relies on both being
// off.
class LevelLogicTriggerDelayTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Fresh();
    }
    // A new timer object; times below count from now.
    void Fresh() {
        // The old timer goes first, at once: a delay still pending on it would otherwise fire
        // later and add its time to the same list.
        if (object) engine::DestroyImmediate(object);
        base = Time::time();
        fired.clear();
        object = GameObject::Create("Timer");
        delay = object->AddComponent<LevelLogicTriggerDelay>();
        delay->time = 2;
        delay->delayEvent.AddListener([this] { fired.push_back(Time::time() - base); });
    }
    // Steps whole frames until game time reads `t` past the base.
    void RunTo(float t) {
        while (Time::time() - base < t - 1e-4f) Frames(1, kFrame);
    }

    float base = 0;
    GameObject* object = nullptr;
    LevelLogicTriggerDelay* delay = nullptr;
    std::vector<float> fired;
};

TEST_F(LevelLogicTriggerDelayTest, PoliciesDecideWhatATriggerDoesWhileADelayIsPending) {
    struct Step {
        float at;
        char what;  // 'T' Trigger, 'S' Stop
    };
    struct Case {
        bool cancelLast, cancelThis;
        std::vector<Step> steps;
        std::vector<float> events;
    };
    // In the second case the delays are due at 2 and 3, and the Stop at 1.5 removes the one due at
    // 3. With cancelLast alone, the trigger at 1 drops the first delay and starts its own, due at
    // 3. With both policies the trigger at 1 cancels the pending delay and is refused as well, so
    // nothing is left to fire, and the one at 5 is refused too until a Stop has come in between.
    const Case cases[] = {
        {false, false, {{0, 'T'}, {1, 'T'}}, {2, 3}},                       // side by side
        {false, false, {{0, 'T'}, {1, 'T'}, {1.5f, 'S'}}, {2}},             // Stop reaches the newer one only
        {true, false, {{0, 'T'}, {1, 'T'}}, {3}},                           // the last trigger counts
        {false, true, {{0, 'T'}, {1, 'T'}, {2.5f, 'T'}}, {2, 4.5f}},        // the first counts; then free again
        {true, true, {{0, 'T'}, {1, 'T'}, {5, 'T'}}, {}},                   // cancelled, and latched
        {true, true, {{0, 'T'}, {1, 'T'}, {5, 'S'}, {5.5f, 'T'}}, {7.5f}},  // Stop lifts the latch
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        Fresh();
        delay->repeatedCancelLast = c.cancelLast;
        delay->repeatedCancelThis = c.cancelThis;
        // Steps have to be listed in rising time order, because RunTo cannot go back.
        for (const auto& s : c.steps) {
            RunTo(s.at);
            if (s.what == 'T')
                delay->Trigger();
            else
                delay->Stop();
        }
        // Well past the latest event expected, 7.5, so an unwanted extra firing would show up in
        // the list as well.
        RunTo(12);
        EXPECT_EQ(fired, c.events) << "case " << i;
    }
}

TEST_F(LevelLogicTriggerDelayTest, ADelayRunsOnGameTimeFromTheNextFrameAndOnlyWhenTriggeredLive) {
    // The argument is used in place of the authored time of 2 seconds. Even a delay of 0 waits for
    // the next frame, so it fires at 0.25.
    delay->TriggerSecond(0);
    EXPECT_TRUE(fired.empty()) << "never inside the call";
    Frames(1, kFrame);
    EXPECT_EQ(fired, std::vector<float>({0.25f}));

    fired.clear();
    // The first trigger meets a disabled component on an active object, the second an enabled
    // component on an inactive object. Either would have been due at 2.25, well before the check
    // at 5.
    delay->SetEnabled(false);
    delay->Trigger();
    object->SetActive(false);
    delay->SetEnabled(true);
    delay->Trigger();
    object->SetActive(true);
    RunTo(5);
    EXPECT_TRUE(fired.empty()) << "a trigger on a disabled or inactive relay does nothing";

    delay->TriggerSecond(1);   // due at 6
    delay->SetEnabled(false);  // disabling only the component keeps the delay
    RunTo(5.5f);
    Time::SetTimeScale(0);  // an ad: game time stands still
    // Frames are counted here because RunTo waits for game time, which does not move now. These 20
    // frames would be 5 seconds at normal scale; the delay still fires at 6, so none of them
    // counted. The scale must be back at 1 before the next RunTo.
    Frames(20, kFrame);
    Time::SetTimeScale(1);
    RunTo(7);
    EXPECT_EQ(fired, std::vector<float>({6}));
}

TEST_F(LevelLogicTriggerDelayTest, ADelayThatDiesWithItsObjectNoLongerBlocksLaterTriggers) {
    struct Case {
        const char* how;
        bool cancelLast, cancelThis;
    };
    // Ignoring repeats, the handle of the dead routine would refuse every later trigger.
    // A cancel under both policies latches; an object's death does not.
    const Case cases[] = {{"deactivated", false, true}, {"parent hidden", false, true}, {"deactivated", true, true}};
    for (const auto& c : cases) {
        Fresh();
        GameObject* parent = GameObject::Create("Panel");
        // The timer hangs under a panel in all cases, so that hiding either the object itself or
        // its parent can be tried on the same setup.
        object->transform()->SetParent(parent->transform());
        delay->repeatedCancelLast = c.cancelLast;
        delay->repeatedCancelThis = c.cancelThis;
        delay->Trigger();
        RunTo(1);
        // The case's text also selects which object is hidden, so changing the wording "parent
        // hidden" in the table changes what is tested.
        GameObject* hidden = std::string(c.how) == "parent hidden" ? parent : object;
        hidden->SetActive(false);
        // Runs past 2, when the delay started at 0 would have fired. The new trigger at 4 is then
        // due at 6, which shows that it was accepted and that nothing of the old delay resumed.
        RunTo(4);
        EXPECT_TRUE(fired.empty()) << c.how << ": the delay ended silently with its object";
        hidden->SetActive(true);
        delay->Trigger();  // at 4
        RunTo(8);
        EXPECT_EQ(fired, std::vector<float>({6})) << c.how << " " << c.cancelLast << c.cancelThis;
    }
}

TEST_F(LevelLogicTriggerDelayTest, ARelayThatRetriggersItselfFromItsEvent) {
    // No policy: each event starts the next delay, and the handle is cleared right after,
    // so Stop no longer reaches the timer.
    delay->delayEvent.AddListener([this] { delay->Trigger(); });
    delay->Trigger();
    RunTo(5);
    // At this point the delay started at 4 is pending and due at 6. The later firings at 6 and 8
    // show that this Stop left it running.
    delay->Stop();
    RunTo(9);
    EXPECT_EQ(fired, std::vector<float>({2, 4, 6, 8}));

    // Ignoring repeats: the re-trigger from the event is ignored and the timer stops.
    Fresh();
    // The finished delay still counts as pending while its event runs, as its handle is cleared
    // afterwards. The trigger made from inside the event is therefore refused, and 2 stays the
    // last firing.
    delay->repeatedCancelThis = true;
    delay->delayEvent.AddListener([this] { delay->Trigger(); });
    delay->Trigger();
    RunTo(9);
    EXPECT_EQ(fired, std::vector<float>({2}));
}

TEST_F(LevelLogicTriggerDelayTest, AListenerMayDestroyTheRelay) {
    // Added after the recording listener from Fresh. Once it has run, object and delay point to
    // something destroyed, so the test goes on to read just the fixture's own list and the log.
    // The relay must get through the rest of its firing without an exception.
    delay->delayEvent.AddListener([this] { engine::DestroyImmediate(object); });
    delay->Trigger();
    RunTo(3);
    EXPECT_EQ(fired, std::vector<float>({2}));
    EXPECT_EQ(log.Count(LogType::Exception), 0u);
}

}  // namespace
}  // namespace levellogic_test
