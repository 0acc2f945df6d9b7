/*
 * Scrubs a legacy animation and checks which state is picked, which pose shows and when an arrival
 * is reported. Make builds the object, its animation and the scrubber, and records each
 * playEndEvent in `ends` with its progress and the game time. Tests that call Make in a loop
 * destroy the object and empty `ends` after each case, so that arrivals do not mix. The clip
 * scrubbed here is one second long, so progress and state time are the same number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicAnimationController.h"
#include "tests/support/WorldTest.h"

namespace levellogic_test {
namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::AnimationState;
using engine::GameObject;
using engine::Time;
using Tallmoor::LevelLogicAnimationController;

constexpr float kStep = 0.015625f;  // 1/64: frame and fixed step, exact in binary

// An object with a legacy animation holding "levellogic_slide" (1 s, x from 0 to 100) and
// "levellogic_other" (0.5 s), and the scrubber on it.
class LevelLogicAnimationControllerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::AssetDatabase::SetRoot(std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/levellogic");
        Time::SetFixedDeltaTime(kStep);
    }

    LevelLogicAnimationController* Make(const std::string& animName = "") {
        object = GameObject::Create("Scrubbed");
        anim = object->AddComponent<Animation>();
        anim->clips = {engine::Ref<AnimationClip>(Clip("levellogic_slide")),
                       engine::Ref<AnimationClip>(Clip("levellogic_other"))};
        // The default clip is the second one, which lets the case with an empty name tell "the
        // first state" apart from "the default clip".
        anim->clip = anim->clips[1];
        // Fields are set before the scrubber wakes, as in a template.
        object->SetActive(false);
        auto* c = object->AddComponent<LevelLogicAnimationController>();
        c->animName = animName;
        object->SetActive(true);
        // Added after activation, so `ends` holds what is raised from here on and nothing from the
        // waking itself.
        c->playEndEvent.AddListener([this](float p) { ends.emplace_back(p, Time::time()); });
        return c;
    }
    static AnimationClip* Clip(const std::string& name) {
        return engine::AssetDatabase::Load<AnimationClip>("Assets/ResourcesBundle/Animations/" + name + ".anim");
    }
    float X() const { return object->transform()->localPosition().x; }

    GameObject* object = nullptr;
    Animation* anim = nullptr;
    std::vector<std::pair<float, float>> ends;  // progress, game time
};

TEST_F(LevelLogicAnimationControllerTest, CreationPicksTheStateSwitchesAutoPlayOffAndFreezesIt) {
    struct Case {
        std::string animName;
        std::string state;  // empty: none found
    };
    const Case cases[] = {
        {"", "levellogic_slide"},  // the first state, and its name is taken
        {"levellogic_other", "levellogic_other"},
        {"nowhere", ""},
    };
    for (const auto& c : cases) {
        log.Clear();
        auto* scrubber = Make(c.animName);
        // Read before any frame has run: auto-play must already be off when Make returns.
        EXPECT_FALSE(anim->playAutomatically) << c.animName;
        Frames(2, kStep);
        EXPECT_FALSE(anim->isPlaying()) << c.animName << ": nothing plays at start";
        if (c.state.empty()) {
            EXPECT_EQ(scrubber->GetState(), nullptr);
            EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
            // These calls have no state behind them. They must return without touching one and
            // raise nothing in the five frames that follow.
            scrubber->SetProgress(0.5f);
            scrubber->NextFrame();
            scrubber->PlayToProgress(1);
            Frames(5, kStep);
            EXPECT_TRUE(ends.empty()) << "a scrubber without its state drives nothing";
        } else {
            ASSERT_NE(scrubber->GetState(), nullptr) << c.animName;
            EXPECT_EQ(scrubber->GetState()->name(), c.state);
            EXPECT_EQ(scrubber->animName, c.state);
            EXPECT_EQ(scrubber->GetState()->speed(), 0.0f);
            EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
        }
        engine::DestroyImmediate(object);
        ends.clear();
    }
}

TEST_F(LevelLogicAnimationControllerTest, FrameStepsAndJumpsStayInsideTheClipAndShowTheirPose) {
    struct Case {
        float from;  // progress before
        const char* op;
        float arg;
        float time;  // state time after
    };
    const float f = LevelLogicAnimationController::FRAME_STEP;
    // The row from 1 - f / 2 starts half a step before the end: a whole step would reach 1 + f /
    // 2, so the result is held at 1. Jumps are held in the same way, 1.5 at 1 and -1 at 0.
    const Case cases[] = {
        {0, "next", 0, f},         {0.5f, "last", 0, 0.5f - f}, {1, "next", 0, 1},  // at the end: unchanged
        {0, "last", 0, 0},                                                          // at 0: unchanged
        {1 - f / 2, "next", 0, 1}, {0, "set", 1.5f, 1},         {0.7f, "set", -1, 0}, {0, "set", 0.25f, 0.25f},
    };
    auto* scrubber = Make();
    AnimationState* state = scrubber->GetState();
    ASSERT_NE(state, nullptr);
    for (const auto& c : cases) {
        state->SetTime(c.from);
        // Each case begins with the state disabled and at weight 0.3, so the checks below show
        // that the operation itself enabled it and gave it full weight.
        state->SetEnabled(false);
        state->SetWeight(0.3f);
        const std::string op = c.op;
        if (op == "next")
            scrubber->NextFrame();
        else if (op == "last")
            scrubber->LastFrame();
        else
            scrubber->SetProgress(c.arg);
        EXPECT_FLOAT_EQ(state->time(), c.time) << op << " from " << c.from;
        EXPECT_TRUE(state->enabled()) << op;
        EXPECT_EQ(state->weight(), 1.0f) << op;
        Frames(3, kStep);
        EXPECT_FLOAT_EQ(state->time(), c.time) << op << ": the clip stands still";
        // The clip moves x from 0 to 100 in its one second, so time 0.25 must show x = 25. Setting
        // the state's time without the pose following it would fail here.
        EXPECT_NEAR(X(), c.time * 100, 1e-3) << op << ": the pose of that time shows";
    }
}

TEST_F(LevelLogicAnimationControllerTest, PlayToProgressEndsExactlyOnTheTargetEitherWay) {
    struct Case {
        float from, to, speed;
        float playSpeed;  // the state's speed while playing
        float duration;   // seconds until the arrival
    };
    // The duration is the distance travelled inside the clip over the speed: 0.8 to 0.3 at 0.7
    // takes 0.5 / 0.7, about 0.714 s. For the target 2 only the 0.75 from 0.25 to the clip's end
    // counts, yet the event and the final time still carry 2.
    const Case cases[] = {
        {0, 0.5f, 1, 1, 0.5f},     {0.8f, 0.3f, 0.7f, -0.7f, 0.5f / 0.7f},  // backwards; the last step overshoots
        {0.5f, 0, 1, -1, 0.5f},     // backwards off the start: the clip stops itself
        {0.2f, 1, 3, 3, 0.8f / 3},  // forwards off the end
        {0.25f, 2, 1, 1, 0.75f},    // not clamped: arrives when the clip runs off its end
    };
    for (const auto& c : cases) {
        auto* scrubber = Make();
        scrubber->SetSpeed(c.speed);
        scrubber->SetProgress(c.from);
        Frames(1, kStep);
        scrubber->PlayToProgress(c.to);
        AnimationState* state = scrubber->GetState();
        EXPECT_FLOAT_EQ(state->speed(), c.playSpeed) << c.from << " to " << c.to;
        // Taken with no frame since the call, so the difference below is the play's own time.
        const float start = Time::time();
        // 200 frames of 1/64 s are 3.125 s, far beyond the longest case of 0.75 s, so a second
        // event would be caught by the count too.
        Frames(200, kStep);
        ASSERT_EQ(ends.size(), 1u) << c.from << " to " << c.to;
        EXPECT_EQ(ends[0].first, c.to);
        // The arrival is seen on a step and not between two, so it may come a little late; two
        // steps allow 0.03125 s.
        EXPECT_NEAR(ends[0].second - start, c.duration, 2 * kStep + 1e-4) << c.from << " to " << c.to;
        // Compared without tolerance because the target has to be written on arrival. Going from
        // 0.8 to 0.3 at speed 0.7, a step covers 0.0109375 and the way is about 45.7 steps long,
        // so the 46th runs past 0.3 and the time must be put back.
        EXPECT_EQ(state->time(), c.to * state->length()) << "exactly the target time";
        EXPECT_EQ(state->speed(), 0.0f);
        engine::DestroyImmediate(object);
        ends.clear();
    }
}

TEST_F(LevelLogicAnimationControllerTest, ATargetAtTheCurrentTimeArrivesAtTheNextFixedStep) {
    auto* scrubber = Make();
    scrubber->SetProgress(0.5f);
    // Nothing is left to travel, so the fixed step in the single frame below already finds the
    // target reached.
    scrubber->PlayToProgress(0.5f);
    EXPECT_TRUE(ends.empty()) << "never inside the call";
    Frames(1, kStep);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, 0.5f);
    EXPECT_EQ(scrubber->GetState()->time(), 0.5f);
}

TEST_F(LevelLogicAnimationControllerTest, StopFreezesWhereTheClipStandsAndRaisesNothing) {
    auto* scrubber = Make();
    scrubber->PlayToProgress(1);
    Frames(16, kStep);
    scrubber->Stop();
    const float stood = scrubber->GetState()->time();
    // 16 steps of 1/64 s at speed 1 are 0.25 s; one step of slack leaves open whether the first
    // frame already advances the clip.
    EXPECT_NEAR(stood, 0.25f, kStep);
    // 100 frames are about 1.56 s, more than the 0.75 s the play still lacked, so one that went on
    // in spite of Stop would show.
    Frames(100, kStep);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(scrubber->GetState()->time(), stood);
    EXPECT_EQ(scrubber->GetState()->speed(), 0.0f);
}

TEST_F(LevelLogicAnimationControllerTest, SpeedAppliesToTheNextPlayAndTheLaterOfTwoPlaysGoverns) {
    auto* scrubber = Make();
    scrubber->PlayToProgress(1);
    Frames(8, kStep);
    scrubber->SetSpeed(4);
    EXPECT_EQ(scrubber->GetState()->speed(), 1.0f) << "a running play keeps its rate";

    // The first play has brought the clip to about 0.125, which leaves 0.375 to go: at speed 4
    // that takes about 0.094 s, well inside the 200 frames.
    scrubber->PlayToProgress(0.5f);
    EXPECT_EQ(scrubber->GetState()->speed(), 4.0f) << "the later call's rate drives the clip";
    Frames(200, kStep);
    // The later play arrives and freezes the clip; the earlier one keeps waiting for a
    // time it can no longer reach.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, 0.5f);
    // The wait for progress 1 is still pending here; neither Stop nor the ten frames after it may
    // make that wait raise its event.
    scrubber->Stop();
    Frames(10, kStep);
    EXPECT_EQ(ends.size(), 1u);
}

}  // namespace
}  // namespace levellogic_test
