/*
 * Plays clips on a root object and reads the pose back from a probe on its child. Time moves only
 * through `Frames(count, seconds)`, so expected values follow from the summed steps: the usual
 * ramp runs from 0 to 10 over one second, which makes the value ten times the play time. Events
 * are checked through the calls recorded by a second probe on the root. The clips belong to the
 * fixture, while the component under test works with pointers to them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/scene/World.h"
#include "tests/engine/animation/AnimationProbe.h"
#include "tests/support/WorldTest.h"

namespace animation_test {
namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::GameObject;
using engine::LogType;
using V = std::vector<std::string>;

// Root (Animation) with a child "Child" (Probe) whose value the clips move.
class AnimationTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = GameObject::Create("Root");
        GameObject* child = GameObject::Create("Child", root->transform());
        probe = child->AddComponent<Probe>();
        anim = root->AddComponent<Animation>();
        // Switched off before the first frame, so that a test decides itself when playback begins.
        anim->playAutomatically = false;
    }

    // Takes ownership and returns a plain pointer. Growing the vector moves the owning pointers
    // but not the clips, so pointers returned earlier stay valid until the fixture is destroyed.
    AnimationClip* Keep(std::unique_ptr<AnimationClip> clip) {
        owned.push_back(std::move(clip));
        return owned.back().get();
    }
    // A clip of length 1 moving the value from 0 to 10.
    AnimationClip* Ramp(const std::string& name, const std::string& wrap = "Once", const std::string& extra = "") {
        return Keep(ValueClip(name, "[[0, 0], [1, 10]]", wrap, extra));
    }

    std::vector<std::unique_ptr<AnimationClip>> owned;
    GameObject* root = nullptr;
    Probe* probe = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, PlaysTheDefaultClipAtStartAndAPlayOnceStateStopsPastItsEnd) {
    anim->clip = Ramp("ramp");
    anim->playAutomatically = true;
    // Start and the first advance happen in the same frame, so one step of 0.25 already shows 2.5.
    Frames(1, 0.25f);
    EXPECT_TRUE(anim->IsPlaying("ramp")) << "automatic play starts at Start";
    EXPECT_FLOAT_EQ(probe->value, 2.5f);
    engine::AnimationState* state = (*anim)["ramp"];
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->time(), 0.25f);
    EXPECT_FLOAT_EQ(state->normalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(state->length(), 1.0f);
    EXPECT_EQ(state->clip(), anim->clip.Get());

    Frames(2, 0.25f);
    EXPECT_TRUE(state->enabled());
    EXPECT_FLOAT_EQ(probe->value, 7.5f);
    // The time goes from 0.75 to 1.05, past the end at 1. The pose is held at the last key and the
    // state is then switched off and rewound.
    Frames(1, 0.3f);
    EXPECT_FLOAT_EQ(probe->value, 10.0f) << "the frame past the end shows the last pose";
    EXPECT_FALSE(state->enabled());
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(state->time(), 0.0f) << "a stopped state is rewound";
    // The ramp never gives -1, so a later write by the stopped state would be seen.
    probe->value = -1;
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(probe->value, -1.0f) << "a stopped state writes nothing";

    anim->Play();
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(probe->value, 2.5f) << "playing again starts over";
}

TEST_F(AnimationTest, WrapModesSampleTheWrappedTime) {
    struct Case {
        const char* wrap;
        int frames;
        float value;
        bool playing;
    };
    // Each frame is 0.25 s, so the frame count divided by four is the unwrapped time. For example,
    // seven PingPong frames reach 1.75, which runs back to 2 - 1.75 = 0.25 and gives 2.5.
    // ClampForever and Once both show 10 after 1.5 s, but only ClampForever still counts as
    // playing.
    const Case cases[] = {
        {"Loop", 5, 2.5f, true},      // 1.25 wraps to 0.25
        {"Loop", 4, 0.0f, true},      // exactly one loop: the start again
        {"PingPong", 5, 7.5f, true},  // 1.25 runs back to 0.75
        {"PingPong", 7, 2.5f, true}, {"ClampForever", 6, 10.0f, true},
        {"Once", 6, 10.0f, false},   {"Default", 6, 10.0f, false},  // a Default clip plays once
    };
    for (const auto& c : cases) {
        // Stopping rewinds the state, so the clip swapped in under the same name starts from 0
        // instead of from the previous case's time.
        anim->Stop();
        anim->AddClip(Ramp("ramp", c.wrap), "ramp");
        probe->value = -1;
        anim->Play("ramp");
        Frames(c.frames, 0.25f);
        EXPECT_NEAR(probe->value, c.value, 1e-5) << c.wrap << " after " << c.frames << " frames";
        EXPECT_EQ(anim->isPlaying(), c.playing) << c.wrap;
    }
    EXPECT_EQ(anim->GetClipCount(), 1) << "AddClip under an existing name replaces its clip";
}

TEST_F(AnimationTest, EventsFireAtTheirStampsOncePerPassIncludingTheLastFrame) {
    const std::string events = R"(, "events": [
        {"time": 0, "functionName": "Hit"},
        {"time": 0.5, "functionName": "HitFloat", "float": 0.5},
        {"time": 1, "functionName": "HitString", "string": "end"}])";
    struct Case {
        const char* wrap;
        int frames;
        float dt;
        V calls;
    };
    // Seven Loop frames reach 1.75: a full pass fires all three events, then the second pass fires
    // those at 0 and 0.5. A single 2 s Loop frame covers two whole passes and lands on the start
    // of a third, hence the last `Hit`. Eight PingPong frames go out and back, so the event at 0.5
    // fires in both directions, while the one at the turn fires once.
    const Case cases[] = {
        // 0.02f sums to a hair under 1 after 50 frames: the end event is still that frame's.
        {"Once", 50, 0.02f, {"Hit", "HitFloat:0.50", "HitString:end"}},
        {"Once", 80, 0.02f, {"Hit", "HitFloat:0.50", "HitString:end"}},
        {"Loop", 7, 0.25f, {"Hit", "HitFloat:0.50", "HitString:end", "Hit", "HitFloat:0.50"}},
        {"Loop", 1, 2.0f, {"Hit", "HitFloat:0.50", "HitString:end", "Hit", "HitFloat:0.50", "HitString:end", "Hit"}},
        // Each event once per pass; the turn at the end fires its event once.
        {"PingPong", 8, 0.25f, {"Hit", "HitFloat:0.50", "HitString:end", "HitFloat:0.50", "Hit"}},
    };
    // The probe that receives the events sits on the root, beside the Animation; the one on the
    // child takes the curve values.
    auto* receiver = root->AddComponent<Probe>();
    for (const auto& c : cases) {
        anim->Stop();
        anim->AddClip(Ramp("ramp", c.wrap, events), "ramp");
        receiver->calls.clear();
        anim->Play("ramp");
        Frames(c.frames, c.dt);
        EXPECT_EQ(receiver->calls, c.calls) << c.wrap << " x" << c.frames;
    }
}

TEST_F(AnimationTest, EventsGoToTheAnimatedObjectsComponents) {
    auto* onRoot = root->AddComponent<Probe>();
    // Two events share the time 0.5. The one with no matching method must not keep the other from
    // being delivered.
    anim->AddClip(Ramp("ramp", "Once", R"(, "events": [{"time": 0.5, "functionName": "HitInt", "int": 7},
                                                         {"time": 0.5, "functionName": "NoSuchOperation"}])"));
    anim->Play("ramp");
    Frames(4, 0.25f);
    EXPECT_EQ(onRoot->calls, (V{"HitInt:7"}));
    EXPECT_TRUE(probe->calls.empty()) << "a child's components are not receivers";
    EXPECT_EQ(log.Count(LogType::Warning), 1u) << "an event without a receiver is one warning";
}

TEST_F(AnimationTest, CrossFadeMovesWeightsOverTheFadeAndStopsTheOldState) {
    // Both clips are flat, one at 0 and one at 10, so the blended value depends on the weights and
    // not on the play times.
    anim->AddClip(Keep(ValueClip("low", "[[0, 0], [1, 0]]", "Loop")));
    anim->AddClip(Keep(ValueClip("high", "[[0, 10], [1, 10]]", "Loop")));
    anim->Play("low");
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(probe->value, 0.0f);

    anim->CrossFade("high", 0.5f);
    // Half of the 0.5 s fade has passed, so both weights are 0.5 and the value is 0.5 * 0 + 0.5 *
    // 10 = 5.
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(anim->GetState("low")->weight(), 0.5f);
    EXPECT_FLOAT_EQ(anim->GetState("high")->weight(), 0.5f);
    EXPECT_FLOAT_EQ(probe->value, 5.0f) << "the weighted mix of both clips";
    EXPECT_TRUE(anim->IsPlaying("low"));

    Frames(1, 0.25f);
    EXPECT_FALSE(anim->IsPlaying("low")) << "the faded-out state stops";
    EXPECT_FLOAT_EQ(anim->GetState("high")->weight(), 1.0f);
    EXPECT_FLOAT_EQ(probe->value, 10.0f);
    EXPECT_FLOAT_EQ(anim->GetState("high")->time(), 0.5f) << "the new state played during the fade";

    // Fading in from nothing keeps the rest of the current value.
    anim->Stop();
    // With nothing playing, the weight not yet taken by the clip falls to the value already in the
    // field: 0.5 * 10 + 0.5 * 4 = 7.
    probe->value = 4;
    anim->CrossFade("high", 1.0f);
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(probe->value, 7.0f) << "half weight over a value of 4";
}

TEST_F(AnimationTest, SpeedAndTimeSetByHandAndSample) {
    anim->AddClip(Ramp("ramp"));
    engine::AnimationState* state = anim->GetState("ramp");
    ASSERT_NE(state, nullptr);
    anim->Play("ramp");
    // With the speed at 0 the frames below cannot move the time, so 0.5 comes from `SetTime`
    // alone.
    state->SetSpeed(0);
    state->SetTime(0.5f);
    anim->Sample();
    EXPECT_FLOAT_EQ(probe->value, 5.0f) << "Sample writes the pose at once";
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(state->time(), 0.5f) << "speed 0 stands still";
    EXPECT_TRUE(state->enabled());

    state->SetSpeed(2);
    // The step is scaled by the speed: 0.5 + 2 * 0.1 = 0.7.
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(state->time(), 0.7f);
    EXPECT_FLOAT_EQ(probe->value, 7.0f);
    anim->Play("ramp");
    EXPECT_FLOAT_EQ(state->time(), 0.7f) << "Play does not rewind a playing state";

    // The time is set to the end and playback does not move it there, which is why this play-once
    // state stays enabled, unlike one that runs past its end.
    state->SetNormalizedTime(1);
    state->SetSpeed(0);
    Frames(2, 0.25f);
    EXPECT_TRUE(state->enabled()) << "a head parked at the end by hand does not stop the state";
    EXPECT_FLOAT_EQ(probe->value, 10.0f);

    state->SetSpeed(-1);
    // Going back from 1 by 0.5 gives 5. The next step of 0.75 would reach -0.25, so the pose is
    // held at the first key and the state stops.
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(probe->value, 5.0f) << "negative speed plays backwards";
    Frames(1, 0.75f);
    EXPECT_FLOAT_EQ(probe->value, 0.0f);
    EXPECT_FALSE(state->enabled()) << "playing backwards past 0 stops a play-once state";

    // The state's lifetime is tied to its component. A `Ref` notices the destruction, whereas the
    // plain `state` pointer must not be used after this.
    engine::Ref<engine::AnimationState> held(state);
    engine::DestroyImmediate(anim);
    EXPECT_FALSE(held) << "a held state empties with its Animation";
}

TEST_F(AnimationTest, AnimatesFieldsThroughTheFieldTables) {
    // The first six curves can be bound, and they show that a type may be given by its short or
    // its full name. The last three cannot: `label` is a string, no child is called Nobody, and
    // `tint` is a whole colour rather than one of its components.
    auto clip = Keep(MakeClip(R"({"name": "mix", "curves": [
        {"path": "Child", "type": "Transform", "property": "localPosition.y", "keys": [[0, 0], [1, 100]]},
        {"path": "Child", "type": "engine.Transform", "property": "localScale.z", "keys": [[0, 1], [1, 3]]},
        {"path": "Child", "type": "AnimationProbe", "property": "tint.a", "keys": [[0, 1], [1, 0]]},
        {"path": "Child", "type": "AnimationProbe", "property": "count", "keys": [[0, 0], [1, 10]]},
        {"path": "Child", "type": "AnimationProbe", "property": "on", "keys": [[0, 0], [1, 1]]},
        {"path": "Child", "type": "AnimationProbe", "property": "enabled", "interpolation": "constant",
         "keys": [[0, 1], [0.5, 0]]},
        {"path": "Child", "type": "AnimationProbe", "property": "label", "keys": [[0, 0]]},
        {"path": "Nobody", "type": "AnimationProbe", "property": "value", "keys": [[0, 0]]},
        {"path": "Child", "type": "AnimationProbe", "property": "tint", "keys": [[0, 0]]}
    ]})"));
    anim->AddClip(clip);
    anim->Play("mix");
    // At 0.25 the scale is 1 + 0.25 * 2 = 1.5 and the count is 2.5, stored as 3. `on` is at 0.25,
    // below the 0.5 needed for true.
    Frames(1, 0.25f);
    auto* t = probe->transform();
    EXPECT_FLOAT_EQ(t->localPosition().y, 25.0f);
    EXPECT_FLOAT_EQ(t->localScale().z, 1.5f);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f) << "other components of the vector stay";
    EXPECT_FLOAT_EQ(probe->tint.a, 0.75f);
    EXPECT_FLOAT_EQ(probe->tint.r, 1.0f);
    EXPECT_EQ(probe->count, 3) << "ints round";
    EXPECT_FALSE(probe->on);
    EXPECT_TRUE(probe->enabled());
    EXPECT_EQ(log.Count(LogType::Warning), 3u) << "one warning per property that cannot be bound";

    // The time is now 0.75, so `on` reads as true, and the constant `enabled` curve has switched
    // to 0 at its key at 0.5.
    Frames(2, 0.25f);
    EXPECT_TRUE(probe->on) << "bools read 0.5 and above as true";
    EXPECT_FALSE(probe->enabled()) << "enabled goes through SetEnabled";
    EXPECT_EQ(log.Count(LogType::Warning), 3u) << "the warnings are not repeated";
}

TEST_F(AnimationTest, MissingClipsAndStateNamesAreOneWarningEach) {
    // One slot is empty and one holds a clip. The empty slot is not counted and costs one warning.
    anim->clips = {engine::Ref<AnimationClip>(), engine::Ref<AnimationClip>(Ramp("ramp"))};
    EXPECT_EQ(anim->GetClipCount(), 1);
    EXPECT_EQ(log.Count(LogType::Warning), 1u) << "the empty slot is reported once";
    EXPECT_TRUE(anim->Play("ramp"));
    // The unknown name is used in several different calls from here on. Together they may add just
    // one warning, which brings the total to two with the one for the empty slot.
    EXPECT_FALSE(anim->Play("gone"));
    EXPECT_FALSE(anim->Play("gone"));
    anim->CrossFade("gone", 0.2f);
    EXPECT_EQ(anim->GetState("gone"), nullptr);
    EXPECT_FALSE(anim->IsPlaying("gone"));
    anim->Stop("gone");
    Frames(5, 0.25f);
    EXPECT_EQ(log.Count(LogType::Warning), 2u) << "an unknown state name is reported once";
    EXPECT_FALSE(anim->Play()) << "no default clip";
}

}  // namespace
}  // namespace animation_test
