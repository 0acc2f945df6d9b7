// The order of one frame with every layer installed, and how hooks find their place in it.
#include <algorithm>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/TypeBuilder.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "tests/support/WorldTest.h"

namespace frame_order_test {

using engine::Engine;
using engine::EnginePhase;
using engine::HookPriority;
using V = std::vector<std::string>;

// One list shared by the probes and the engine's frame trace, so that script callbacks and engine
// steps stand in the order they happened. Tests clear it just before the frame they examine.
V steps;

// Writes its label and the callback's name to steps. The label is read when a callback runs, so
// those that run inside AddComponent still write the default "p".
class Probe : public engine::MonoBehaviour {
    ENGINE_OBJECT(Probe, engine::MonoBehaviour)
public:
    std::string label = "p";

    // Suspends at once when started. If that happens before a Step, the wait ends within that
    // Step, in the routine pass that follows Update.
    engine::Routine NextFrame() {
        co_await engine::NextFrame();
        steps.push_back(label + ".routine");
    }
    // Resumes in the end-of-frame pass, after LateUpdate, animation and layout but before pending
    // destroys are carried out.
    engine::Routine EndOfFrame() {
        co_await engine::WaitForEndOfFrame();
        steps.push_back(label + ".endOfFrame");
    }

protected:
    void Awake() override { steps.push_back(label + ".Awake"); }
    void OnEnable() override { steps.push_back(label + ".OnEnable"); }
    void Start() override { steps.push_back(label + ".Start"); }
    void FixedUpdate() override { steps.push_back(label + ".FixedUpdate"); }
    void Update() override { steps.push_back(label + ".Update"); }
    void LateUpdate() override { steps.push_back(label + ".LateUpdate"); }
};
ENGINE_REGISTER(Probe, "Test.FrameOrderProbe")

class FrameOrderTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        // The base set-up comes before the clear and the trace, so steps logged while the world is
        // prepared don't reach the test.
        WorldTest::SetUp();
        steps.clear();
        Engine::SetFrameTrace([](std::string_view step) { steps.emplace_back(step); });
    }
    void TearDown() override {
        // The trace and the hooks belong to Engine, not to this fixture, and some hooks capture
        // the fixture or a test's locals. They have to be gone before those go. A token may come
        // here a second time: one test removes its hook itself and still lists the token.
        Engine::SetFrameTrace(nullptr);
        for (auto token : tokens) Engine::RemovePhaseHook(token);
        WorldTest::TearDown();
    }
    // Keeps the token so that TearDown can remove the hook. The trace reports a hook's name as a
    // step just before calling it, so the default empty function is enough for a test that only
    // looks at positions.
    void Hook(
        EnginePhase phase, int priority, std::string name, std::function<void()> fn = [] {}) {
        tokens.push_back(Engine::AddPhaseHook(phase, priority, std::move(name), std::move(fn)));
    }
    std::vector<std::uint64_t> tokens;
};

TEST_F(FrameOrderTest, OneFramePinned) {
    // Awake and OnEnable of this probe run inside AddComponent, and the clear below drops them.
    // Its Start waits for the frame's start pass.
    auto* a = engine::GameObject::Create("A")->AddComponent<Probe>();
    a->label = "a";
    a->StartCoroutine(a->NextFrame());
    a->StartCoroutine(a->EndOfFrame());
    // A click made this one: it still starts before its first fixed step and update.
    Hook(EnginePhase::Input, HookPriority::Last, "Test.Click",
         [] { engine::GameObject::Create("B")->AddComponent<Probe>()->label = "b"; });
    steps.clear();

    Engine::Step(0.02f);  // exactly one fixed step

    // The whole frame is compared, so adding, removing or moving a step means changing this list.
    // The entries starting with "a.", "b." or "p." come from the probes, the others from the
    // trace. Because b is made in the input phase, ahead of World.RunStarts, it starts in this
    // same frame, and it follows a in every later pass.
    EXPECT_EQ(steps, (V{
                         "MainThread.Drain",
                         "Input.BeginFrame",
                         "EventSystem.Process",
                         "Test.Click",
                         "p.Awake",  // the label is set after AddComponent returns
                         "p.OnEnable",
                         "World.RunStarts",
                         "a.Start",
                         "b.Start",
                         "World.RunFixedUpdate",
                         "a.FixedUpdate",
                         "b.FixedUpdate",
                         "Routines.AfterFixedStep",
                         "Sdk.RunQueuedWork",
                         "AssetPacks.Step",
                         "Tweens.Update",
                         "AudioSource.UpdateAll",
                         "Resource.Update",
                         "EventPool.Update",
                         "UI.Update",
                         "Procedure.Update",
                         "World.RunUpdate",
                         "a.Update",
                         "b.Update",
                         "Routines.AfterUpdate",
                         "a.routine",
                         "World.RunLateUpdate",
                         "a.LateUpdate",
                         "b.LateUpdate",
                         "Animation.UpdateAll",
                         "Animator.UpdateAll",
                         "LayoutRebuilder.UpdateFrame",
                         "Routines.EndOfFrame",
                         "a.endOfFrame",
                         "Sdk.JoinThreads",
                         "World.ProcessPendingDestroys",
                     }));

    steps.clear();
    // The earlier 0.02 s was used up by its one fixed step, so a frame of zero length has no time
    // left for another. The start pass doesn't depend on time and still runs.
    Engine::Step(0.0f);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "World.RunStarts"), 1) << "one start pass per frame";
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "World.RunFixedUpdate"), 0) << "no fixed step without time";
}

TEST_F(FrameOrderTest, HooksRunByPriorityThenByOrderOfAdding) {
    // Lower priorities run earlier, and the engine's own steps hold places on the same scale.
    // Tweens - 1 falls between Sdk.RunQueuedWork and Tweens.Update, and Forms + 1 falls between
    // UI.Update and Procedure.Update.
    Hook(EnginePhase::BeforeUpdate, HookPriority::Forms + 1, "late");
    Hook(EnginePhase::BeforeUpdate, HookPriority::Tweens - 1, "early");
    Hook(EnginePhase::BeforeUpdate, HookPriority::Forms + 1, "late-second");
    Hook(EnginePhase::BeforeUpdate, HookPriority::First, "first");
    steps.clear();
    Engine::Step(0.0f);
    // Gives the index of the step, or steps.size() if it is missing. Each hook stands on the
    // smaller side of a check or in the equality below, so a hook that didn't run fails the test.
    auto at = [](const std::string& name) { return std::find(steps.begin(), steps.end(), name) - steps.begin(); };
    EXPECT_LT(at("first"), at("Sdk.RunQueuedWork"));
    EXPECT_LT(at("early"), at("Tweens.Update"));
    EXPECT_LT(at("Sdk.RunQueuedWork"), at("early"));
    EXPECT_LT(at("UI.Update"), at("late"));
    EXPECT_EQ(at("late") + 1, at("late-second")) << "equal priorities keep their order of adding";
    EXPECT_LT(at("late-second"), at("Procedure.Update"));
}

TEST_F(FrameOrderTest, HooksAddedOrRemovedWhileHooksRun) {
    std::uint64_t victim = 0;
    // victim is captured by reference because its token exists only after the AddPhaseHook call
    // below; this hook is added first and reads the token when the frame runs. First puts it ahead
    // of victim, which has Last, so the removal comes before victim's turn.
    Hook(EnginePhase::BeforeUpdate, HookPriority::First, "adder", [this, &victim] {
        Engine::RemovePhaseHook(victim);
        if (std::count(steps.begin(), steps.end(), "adder") > 1) return;
        // Its priority places it later in this pass, but it waits for the next pass.
        Hook(EnginePhase::BeforeUpdate, HookPriority::Last, "added");
        // A later phase of the same frame already has it.
        Hook(EnginePhase::EndOfFrame, HookPriority::First, "added-late");
    });
    victim = Engine::AddPhaseHook(EnginePhase::BeforeUpdate, HookPriority::Last, "victim", [] {});
    tokens.push_back(victim);
    steps.clear();
    Engine::Step(0.0f);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "victim"), 0) << "removed during the pass, before its turn";
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "added"), 0);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "added-late"), 1);
    steps.clear();
    // This pass begins with the hook that was added during the previous one, so it now takes its
    // turn.
    Engine::Step(0.0f);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "added"), 1);
}

}  // namespace frame_order_test
