/*
 * Drives an animator through controllers written as JSON and checks which state is current, how
 * far it has played and what its clip writes to a probe on the same object. Parameters are set
 * between frames, and transitions are decided when a frame runs, so most checks follow a `Frames`
 * call. The fixture owns the parsed controller and the animator merely refers to it. The clip
 * resolver is shared by all controllers, so it is reset after each test.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "tests/engine/animation/AnimationProbe.h"
#include "tests/support/WorldTest.h"

namespace animation_test {
namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::LogType;

// An inline clip of length 1 moving the animator object's own Probe.value along `keys`.
std::string Clip(const std::string& keys) {
    // The curve has no path, so it applies to the animator's own object. The result is a bare JSON
    // object that can stand directly as a state's `clip`.
    return R"({"length": 1, "curves": [{"type": "AnimationProbe", "property": "value", "keys": )" + keys + "}]}";
}

class AnimatorTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        go = GameObject::Create("Button");
        probe = go->AddComponent<Probe>();
        animator = go->AddComponent<Animator>();
    }
    void TearDown() override {
        // The resolver is static and would otherwise stay in place for the next test, together
        // with whatever its lambda captured.
        AnimatorController::SetClipResolver({});
        WorldTest::TearDown();
    }

    // Replaces the controller owned by the fixture, then points the animator at the new one. A
    // failed assertion leaves this helper but not the calling test.
    void Use(const std::string& json) {
        controller = AnimatorController::Parse(json, "Assets/test.controller");
        ASSERT_NE(controller, nullptr);
        animator->controller = controller.get();
    }
    bool In(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }

    std::unique_ptr<AnimatorController> controller;
    GameObject* go = nullptr;
    Probe* probe = nullptr;
    Animator* animator = nullptr;
};

// Each clip is flat at its own value, 0 for Normal, 1 for Pressed and 5 for Hit, so the probe
// shows which state was sampled. Hit is entered from any state while `hurt` is true and is left by
// time alone, without a condition.
const std::string BUTTON = R"({"states": [
    {"name": "Normal", "loop": true, "clip": )" +
                           Clip("[[0, 0], [1, 0]]") + R"(},
    {"name": "Pressed", "clip": )" +
                           Clip("[[0, 1], [1, 1]]") + R"(},
    {"name": "Hit", "clip": )" +
                           Clip("[[0, 5], [1, 5]]") + R"(}],
  "transitions": [
    {"from": "Normal", "to": "Pressed", "conditions": [{"trigger": "Pressed"}]},
    {"from": "Pressed", "to": "Normal", "conditions": [{"trigger": "Normal"}]},
    {"from": "Any", "to": "Hit", "conditions": [{"bool": "hurt"}]},
    {"from": "Hit", "to": "Normal", "hasExitTime": true, "exitTime": 1}]})";

TEST_F(AnimatorTest, TriggersMoveBetweenStatesAndAreUsedUp) {
    Use(BUTTON);
    Frames(1, 0.1f);
    EXPECT_TRUE(In("Normal")) << "the first state is the default";
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f);

    animator->SetTrigger("Pressed");
    EXPECT_TRUE(animator->GetBool("Pressed"));
    // The frame that takes the transition does not advance the new state: it is sampled at 0,
    // which is enough to write its value of 1.
    Frames(1, 0.1f);
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Pressed"));
    EXPECT_TRUE(info.IsName("Base Layer.Pressed"));
    EXPECT_FALSE(info.IsName("Normal"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Pressed"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f) << "the entered state starts at 0";
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_FLOAT_EQ(probe->value, 1.0f) << "and is sampled that frame";
    EXPECT_FALSE(animator->GetBool("Pressed")) << "taking the transition uses the trigger up";

    // Set by hash and reset by name, so the test passes only if both forms reach the same
    // parameter.
    animator->SetTrigger(Animator::StringToHash("Normal"));
    animator->ResetTrigger("Normal");
    Frames(1, 0.1f);
    EXPECT_TRUE(In("Pressed")) << "a reset trigger moves nothing";
    animator->SetTrigger("Normal");
    Frames(1, 0.1f);
    EXPECT_TRUE(In("Normal"));
    EXPECT_FLOAT_EQ(probe->value, 0.0f);
}

TEST_F(AnimatorTest, AnyStateAndExitTime) {
    Use(BUTTON);
    animator->SetTrigger("Pressed");
    Frames(1, 0.25f);
    ASSERT_TRUE(In("Pressed"));
    // Two transitions are now possible from Pressed: to Normal by the trigger, and to Hit through
    // Any. Any wins, and the `Normal` trigger stays set because its transition was not taken.
    animator->SetTrigger("Normal");
    animator->SetBool("hurt", true);
    Frames(1, 0.25f);
    EXPECT_TRUE(In("Hit")) << "transitions from Any are tested first";
    // `hurt` is still true, so without the rule on re-entry Hit would restart and its time would
    // be 0 again.
    Frames(1, 0.25f);
    EXPECT_TRUE(In("Hit"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f)
        << "Any never re-enters the state that is playing";

    animator->SetBool("hurt", false);
    // With `hurt` off, Hit stays until its exit time. The time goes from 0.25 to 0.75, and the
    // next frame reaches exactly 1, which already counts as reached.
    Frames(2, 0.25f);
    EXPECT_TRUE(In("Hit"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    Frames(1, 0.25f);
    EXPECT_TRUE(In("Normal")) << "the exit time is reached at normalized time 1";
    EXPECT_TRUE(animator->GetBool("Normal")) << "a trigger no transition took stays set";

    // `Play` changes the state at once, with no frame in between. The `Normal` trigger left over
    // from before then fires the transition out of Pressed on the next frame.
    animator->Play("Pressed");
    EXPECT_TRUE(In("Pressed"));
    Frames(1, 0.25f);
    EXPECT_TRUE(In("Normal")) << "the waiting trigger leaves at once";
}

TEST_F(AnimatorTest, LoopingExitTimeWaitsForThePassAndFadesOverTheDuration) {
    Use(R"({"states": [
        {"name": "Idle", "loop": true, "clip": )" +
        Clip("[[0, 0], [1, 10]]") + R"(},
        {"name": "Wave", "clip": )" +
        Clip("[[0, 20], [1, 20]]") + R"(}],
      "transitions": [{"from": "Idle", "to": "Wave", "conditions": [{"trigger": "wave"}],
                       "hasExitTime": true, "exitTime": 0.5, "duration": 0.5}]})");
    // Idle is at 0.6 when the trigger is set, already past this pass's exit point at 0.5. Four
    // more frames reach 1.4, still short of the next exit point at 1.5; the fifth reaches 1.6 and
    // starts the fade. The value is then 6, from 0.6 of the way through the second pass.
    Frames(3, 0.2f);
    animator->SetTrigger("wave");
    Frames(4, 0.2f);
    EXPECT_TRUE(In("Idle")) << "past 0.5 of this pass: waits for the next one";
    EXPECT_FALSE(animator->IsInTransition(0));
    Frames(1, 0.2f);
    EXPECT_TRUE(animator->IsInTransition(0)) << "1.6 passed 1.5";
    EXPECT_TRUE(In("Idle")) << "the current state is the one faded from";
    EXPECT_NEAR(probe->value, 6.0f, 1e-4);

    // Both states keep playing during the fade. Idle is at 1.85, which gives 8.5, and half of the
    // 0.5 s fade has passed, so the mix is 14.25.
    Frames(1, 0.25f);
    EXPECT_NEAR(probe->value, 0.5f * 8.5f + 0.5f * 20.0f, 1e-4) << "half way through the fade";
    Frames(1, 0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(In("Wave"));
    // Wave has been playing since the fade began, so it is at 0.5 and not 0 when it becomes the
    // current state.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(probe->value, 20.0f);
}

TEST_F(AnimatorTest, FloatAndIntConditions) {
    Use(R"({"states": [{"name": "Walk"}, {"name": "Run"}, {"name": "Jump"}],
      "transitions": [
        {"from": "Walk", "to": "Run", "conditions": [{"float": "speed", "greater": 0.5}]},
        {"from": "Run", "to": "Walk", "conditions": [{"float": "speed", "less": 0.5}]},
        {"from": "Any", "to": "Jump", "conditions": [{"int": "step", "equals": 2}, {"bool": "grounded", "value": false}]}]})");
    // A speed of exactly 0.5 satisfies neither `greater` nor `less`, so the state does not flip
    // back and forth at the limit.
    animator->SetFloat("speed", 0.5f);
    Frames(1);
    EXPECT_TRUE(In("Walk")) << "greater is strict";
    animator->SetFloat("speed", 0.8f);
    Frames(1);
    EXPECT_TRUE(In("Run"));
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.8f);
    // Until now `step` was 0, which held back the transition from Any. `grounded` is never set and
    // reads as false, so this one change makes both conditions true.
    animator->SetInteger("step", 2);
    EXPECT_EQ(animator->GetInteger("step"), 2);
    Frames(1);
    EXPECT_TRUE(In("Jump")) << "every condition holds (grounded is false by default)";
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 1.0f) << "a state without a clip lasts 1 s";
}

TEST_F(AnimatorTest, WithoutAControllerEveryCallIsANoOp) {
    // Parameters live with the controller. Without one the setters store nothing, so the getters
    // below return false and zero instead of the values passed here.
    animator->SetTrigger("Pressed");
    animator->SetBool("b", true);
    animator->SetFloat("f", 2);
    animator->SetInteger("i", 3);
    animator->Play("Normal");
    Frames(3);
    EXPECT_FALSE(animator->GetBool("Pressed"));
    EXPECT_FALSE(animator->GetBool("b"));
    EXPECT_EQ(animator->GetFloat("f"), 0.0f);
    EXPECT_EQ(animator->GetInteger("i"), 0);
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, 0);
    EXPECT_FALSE(info.IsName("Normal"));
    EXPECT_EQ(info.length, 0.0f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(log.Count(LogType::Warning), 0u);

    Use(BUTTON);
    animator->SetTrigger("Pressed");
    // The controller goes away while the animator still refers to it and a trigger is waiting.
    // From here the animator must act as if it had never been given one.
    controller.reset();  // the asset is released under the animator
    Frames(1);
    EXPECT_FALSE(animator->GetBool("Pressed"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.0f);
}

TEST_F(AnimatorTest, ClipPathsGoThroughTheResolverAndAMissingOneIsOneWarning) {
    auto clip = MakeClip(Clip("[[0, 3], [1, 3]]"));
    // Knows a single path and returns null for the others, which is how a missing clip is
    // presented to the controller. The clip itself stays owned by the test.
    AnimatorController::SetClipResolver([&](const std::string& path) -> AnimationClip* {
        return path == "Assets/Anim/idle.anim" ? clip.get() : nullptr;
    });
    // Lost comes first in the list, so starting in Idle shows that `defaultState` overrides the
    // first-state rule. At speed 2, a frame of 0.25 s moves Idle to 0.5.
    Use(R"({"defaultState": "Idle", "states": [
        {"name": "Lost", "clip": "Assets/Anim/lost.anim"},
        {"name": "Idle", "clip": "Assets/Anim/idle.anim", "speed": 2}],
      "transitions": [{"from": "Idle", "to": "Lost", "conditions": [{"trigger": "lose"}]}]})");
    Frames(1, 0.25f);
    EXPECT_TRUE(In("Idle"));
    EXPECT_FLOAT_EQ(probe->value, 3.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f) << "the state's speed";
    animator->SetTrigger("lose");
    // Several frames in the state without its clip, and two plays of an unknown state, check that
    // neither warning is repeated.
    Frames(5, 0.25f);
    EXPECT_TRUE(In("Lost"));
    animator->Play("Nowhere");
    animator->Play("Nowhere");
    EXPECT_EQ(log.Count(LogType::Warning), 2u) << "the missing clip and the unknown state, once each";
}

TEST_F(AnimatorTest, MalformedControllerIsOneWarningWithThePath) {
    struct Case {
        const char* json;
        const char* path;
    };
    // The transition cases cover an unknown target, a transition with nothing to trigger it, and a
    // float condition with no comparison. The last case has its fault inside an inline clip, so
    // the reported path must lead through the state into the clip.
    const Case cases[] = {
        {R"({"states": []})", "$.states:"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "$.states[1].name: duplicate"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "$.defaultState"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "conditions": [{"trigger": "t"}]}]})",
         "$.transitions[0].to"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "$.transitions[0]: a transition needs conditions or an exit time"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A", "conditions": [{"float": "f"}]}]})",
         "$.transitions[0].conditions[0]"},
        {R"({"states": [{"name": "A", "clip": {"curves": 3}}]})", "$.states[0].clip.curves"},
    };
    for (const auto& c : cases) {
        // Keeps the count per case; a fault must give one warning and not a series.
        log.Clear();
        EXPECT_EQ(AnimatorController::Parse(c.json, "Assets/bad.controller"), nullptr) << c.json;
        const auto warnings = log.Messages(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u) << c.json;
        EXPECT_NE(warnings[0].find("Assets/bad.controller"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.path), std::string::npos) << warnings[0];
    }
}

TEST(AnimatorHash, IsTheCrc32OfTheName) {
    // 0xCBF43926 is the well-known check value of CRC-32 for the text "123456789". It does not fit
    // a positive 32-bit int, so the cast is needed to compare it with the signed hash.
    EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
    EXPECT_EQ(Animator::StringToHash("Pressed"), Animator::StringToHash(std::string("Pressed")));
    EXPECT_NE(Animator::StringToHash("Pressed"), Animator::StringToHash("Normal"));
}

}  // namespace
}  // namespace animation_test
