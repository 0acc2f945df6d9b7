/*
 * Steps a test world by fixed time slices and compares tweened values after each slice. Most tests
 * drive the fixture's float x through a getter and setter pair, so x is both the start value a
 * tween reads and the place it writes, and it carries over from one tween to the next within a
 * test. Step sizes are chosen so that the expected values can be worked out by hand from the ease,
 * the elapsed share of the duration and the loop rule. The rest covers handles, targets, time
 * scale and callbacks that throw or start new tweens.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Tweens.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"
#include "tests/support/WorldTest.h"

namespace animation_test {
namespace {

using engine::Ease;
using engine::LogType;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

// A canvas-group-like component: a public float alpha.
class Group : public engine::MonoBehaviour {
    ENGINE_OBJECT(Group, engine::MonoBehaviour)
public:
    float alpha = 1;
};
ENGINE_REGISTER(Group, "Test.TweenGroup")

// A graphic-like component: alpha behind accessors.
class Glow : public engine::MonoBehaviour {
    ENGINE_OBJECT(Glow, engine::MonoBehaviour)
public:
    // The alpha lives in the colour's a channel, so a fade through these accessors has to leave r,
    // g and b alone.
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    engine::Color color{1, 0, 0, 1};
};
ENGINE_REGISTER(Glow, "Test.TweenGlow")

class TweenTest : public testing_support::WorldTest {
protected:
    // Starts a tween of x towards end, from whatever x holds when the tween reads it. Both lambdas
    // keep this, so the fixture has to outlive the tween.
    Tween Value(float end, float duration) {
        return Tweens::To([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }
    float x = 0;
};

TEST_F(TweenTest, ValuesAtExactFrames) {
    struct Case {
        Ease ease;
        float afterOne, afterTwo;
    };
    // The frames land at t = 0.25 and 0.5 of a tween from 0 to 10. OutQuad is 1 - (1 - t)^2,
    // giving 0.4375 and 0.75; InCubic is t^3, giving 0.015625 and 0.125.
    const Case cases[] = {
        {Ease::Linear, 2.5f, 5.0f},
        {Ease::OutQuad, 10 * 0.4375f, 7.5f},
        {Ease::InCubic, 10 * 0.015625f, 1.25f},
    };
    for (const auto& c : cases) {
        x = 0;
        int completed = 0;
        Tween t = Value(10, 1).SetEase(c.ease).OnComplete([&] { ++completed; });
        EXPECT_EQ(x, 0.0f) << "nothing is written before the first frame";
        Frames(1, 0.25f);
        EXPECT_FLOAT_EQ(x, c.afterOne) << static_cast<int>(c.ease);
        Frames(1, 0.25f);
        EXPECT_FLOAT_EQ(x, c.afterTwo) << static_cast<int>(c.ease);
        Frames(2, 0.25f);
        EXPECT_FLOAT_EQ(x, 10.0f);
        EXPECT_FALSE(t.IsActive());
        // Frames past the end show that a finished tween does not complete a second time.
        Frames(2, 0.25f);
        EXPECT_EQ(completed, 1) << "the completion callback runs once";
    }
}

TEST_F(TweenTest, EndsOnTheFrameItsDurationIsReachedDespiteFloatSteps) {
    Tween t = Value(1, 1);
    // 0.02 has no exact float form, so fifty added steps can land slightly beside 1. At 49 steps
    // (about 0.98 s) the tween must still run; the 50th must end it even if the sum falls a hair
    // short, and x must then be exactly 1.
    Frames(49, 0.02f);
    EXPECT_TRUE(t.IsActive());
    Frames(1, 0.02f);
    EXPECT_FALSE(t.IsActive()) << "fifty steps of 0.02 end a one-second tween";
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenTest, EasesMeetTheirEnds) {
    for (Ease e :
         {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
          Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InBack, Ease::OutBack, Ease::OutElastic}) {
        // A tolerance is used because curves built on sines or powers can miss 0 and 1 by a
        // rounding error.
        EXPECT_NEAR(engine::EaseValue(e, 0), 0.0f, 1e-6) << static_cast<int>(e);
        EXPECT_NEAR(engine::EaseValue(e, 1), 1.0f, 1e-6) << static_cast<int>(e);
    }
    EXPECT_GT(engine::EaseValue(Ease::OutBack, 0.8f), 1.0f) << "OutBack overshoots";
    EXPECT_LT(engine::EaseValue(Ease::InBack, 0.2f), 0.0f) << "InBack pulls back first";
    EXPECT_FLOAT_EQ(engine::EaseValue(Ease::InOutSine, 0.5f), 0.5f);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEnds) {
    Value(10, 1).SetDelay(0.5f);
    // This frame uses half of the 0.5 s delay and the next one the other half, with nothing left
    // over to move x. Only then is 4 read as the start, so a quarter of the way to 10 is 5.5.
    Frames(1, 0.25f);
    x = 4;  // changed while waiting
    Frames(1, 0.25f);
    EXPECT_EQ(x, 4.0f) << "the delay is over, no time has run yet";
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 4 + 6 * 0.25f) << "from the value at the end of the delay";
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
    int completed = 0;
    Tween a = Value(10, 1).OnComplete([&] { ++completed; });
    Frames(1, 0.25f);
    a.Kill();
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f) << "a killed tween stays where it was";
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(a.IsActive());

    // Starts from the 2.5 that the killed tween left behind. Kill(true) writes the end value and
    // runs the callback inside the call, without waiting for a frame.
    Tween b = Value(20, 1).OnComplete([&] { ++completed; });
    Frames(1, 0.25f);
    b.Kill(true);
    EXPECT_FLOAT_EQ(x, 20.0f) << "Kill(true) jumps to the end";
    EXPECT_EQ(completed, 1);
    b.Kill(true);
    Frames(1, 0.25f);
    EXPECT_EQ(completed, 1) << "a dead handle does nothing";

    Tween c = Value(0, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    // 1.25 s in, the first loop has gone from 20 to 0 and the second is a quarter of the way back,
    // so its end is 20 and not the tween's target of 0.
    Frames(5, 0.25f);  // into the second, backwards loop
    c.Kill(true);
    EXPECT_FLOAT_EQ(x, 20.0f) << "an endless yoyo completes at the end of its current loop";
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, VectorsColoursAndAlphaAccessors) {
    engine::Vector2 v{0, 0};
    engine::Color c{0, 0, 0, 0};
    Tweens::To([&] { return v; }, [&](engine::Vector2 n) { v = n; }, engine::Vector2{4, -8}, 1);
    Tweens::To([&] { return c; }, [&](engine::Color n) { c = n; }, engine::Color{1, 0.5f, 0, 1}, 1);
    auto* glow = engine::GameObject::Create("Glow")->AddComponent<Glow>();
    Tweens::Fade(glow, 0, 1).SetEase(Ease::InQuad);
    // Half the duration: the linear tweens are halfway, while InQuad gives 0.5^2 = 0.25, so alpha
    // has dropped from 1 to 0.75.
    Frames(1, 0.5f);
    EXPECT_EQ(v, (engine::Vector2{2, -4}));
    EXPECT_EQ(c, (engine::Color{0.5f, 0.25f, 0, 0.5f}));
    EXPECT_FLOAT_EQ(glow->alpha(), 0.75f);
    EXPECT_FLOAT_EQ(glow->color.r, 1.0f);
}

TEST_F(TweenTest, KillByTargetAndKillAll) {
    auto* go = engine::GameObject::Create("Icon");
    auto* group = go->AddComponent<Group>();
    Tween fade = Tweens::Fade(group, 0, 1);
    Tween scale = Tweens::Scale(go->transform(), 2, 1);
    Tween other = Value(10, 1);
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, 1.5f);
    // Kill returns how many tweens it ended. Fade belongs to the component and scale to the
    // transform, so both can sit on one game object and still be ended separately.
    EXPECT_EQ(Tweens::Kill(group), 1);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(scale.IsActive()) << "a tween of another target runs on";
    EXPECT_EQ(Tweens::Kill(go->transform(), true), 1);
    EXPECT_EQ(go->transform()->localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenTest, ScaledTimeStandsStillAtTimeScaleZeroUnscaledRunsOn) {
    float y = 0;
    Tween scaled = Value(10, 1);
    Tween unscaled = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1).SetUpdate(true);
    engine::Time::SetTimeScale(0);
    // Two frames of 0.25 s add nothing to scaled time but 0.5 s to unscaled time. At scale 2 the
    // next frame counts as 0.5 s for x and still 0.25 s for y.
    Frames(2, 0.25f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 5.0f);
    engine::Time::SetTimeScale(2);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 5.0f) << "scaled time runs at the time scale";
    EXPECT_FLOAT_EQ(y, 7.5f);
}

TEST_F(TweenTest, ADestroyedTargetStopsTheTweenSilently) {
    auto* go = engine::GameObject::Create("Mover");
    auto* child = engine::GameObject::Create("Child", go->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    int completed = 0;
    Tween move = Tweens::Move(go->transform(), {100, 0, 0}, 1).OnComplete([&] { ++completed; });
    Tween local = Tweens::LocalMove(child->transform(), {1, 50, 0}, 1);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 25.0f);
    EXPECT_EQ(child->transform()->localPosition(), (Vector3{1, 12.5f, 0}));
    // Move sets the parent's world position and LocalMove the child's local one, so the child ends
    // up at 25 + 1.
    EXPECT_FLOAT_EQ(child->transform()->position().x, 26.0f);
    engine::Destroy(go);
    Frames(1, 0.25f);
    EXPECT_TRUE(move.IsActive()) << "a deferred destroy: the target lives to the end of the frame";
    Frames(1, 0.25f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(local.IsActive());
    // Completing a tween whose target is gone must neither run the callback nor log anything.
    move.Kill(true);
    Frames(5, 0.25f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> values;  // after each 0.5 s frame of a 1 s tween 0 -> 10
    };
    // Five frames cover 2.5 s, half a second beyond two loops, so the last value shows that a
    // finished tween stays put. At 1 s Restart already reads 0, the start of its second loop,
    // while Incremental goes on from 10 to 20.
    const Case cases[] = {
        {LoopType::Restart, 2, {5, 0, 5, 10, 10}},
        {LoopType::Yoyo, 2, {5, 10, 5, 0, 0}},
        {LoopType::Incremental, 2, {5, 10, 15, 20, 20}},
        {LoopType::Yoyo, -1, {5, 10, 5, 0, 5}},
    };
    for (const auto& c : cases) {
        Tweens::KillAll();
        x = 0;
        Value(10, 1).SetLoops(c.loops, c.type);
        std::vector<float> seen;
        for (size_t i = 0; i < c.values.size(); ++i) {
            Frames(1, 0.5f);
            seen.push_back(x);
        }
        EXPECT_EQ(seen, c.values) << static_cast<int>(c.type) << " x" << c.loops;
    }
}

TEST_F(TweenTest, ExceptionsInCallbacksAreLoggedAndEndTheTween) {
    Tween bad = Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter"); }, 1.0f, 1);
    int after = 0;
    Tween thrower = Value(1, 0.25f).OnComplete([] { throw std::runtime_error("done"); });
    Value(1, 0.25f).OnComplete([&] { ++after; });
    // The first setter throws on its first write, long before its one second is up; the second
    // tween reaches its end here and throws from its callback. Both must be gone, with one log
    // entry each.
    Frames(1, 0.25f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FALSE(thrower.IsActive());
    EXPECT_EQ(after, 1) << "other tweens go on";
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
    Frames(2, 0.25f);
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
}

TEST_F(TweenTest, CallbacksMayStartTweensThatMoveFromTheNextFrame) {
    Value(10, 0.5f).OnComplete([this] { Value(0, 0.5f); });
    Frames(1, 0.5f);
    // Had the new tween also used the 0.5 s of the frame that started it, x would already be back
    // at 0.
    EXPECT_FLOAT_EQ(x, 10.0f);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FALSE(Tween().IsActive()) << "an empty handle is inactive";
    // A null target gives a warning instead of a crash.
    Tweens::Move(nullptr, {}, 1);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

}  // namespace
}  // namespace animation_test
