/*
 * Runs the tap, double-tap, drag and simple hint views through real frames and compares what they
 * play with exact timelines. A probe beside each animation is called by the clips at their start
 * and adds the object, clip, time and world position to one shared list. The fixture builds a view
 * inactive on a canvas, InFrame triggers it inside a frame and sets the zero of time, and RunTo
 * steps on to a chosen moment. The list and the time origin are static, so they are cleared or set
 * anew before each run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Game/Level/LevelTips/LevelTipsClick.h"
#include "game/Scripts/Game/Level/LevelTips/LevelTipsDoubleClick.h"
#include "game/Scripts/Game/Level/LevelTips/LevelTipsDrag.h"
#include "game/Scripts/Game/Level/LevelTips/LevelTipsSimple.h"
#include "tests/support/WorldTest.h"

namespace leveltips_test {
namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::GameObject;
using engine::LogType;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using Lines = std::vector<std::string>;
using namespace Tallmoor;

// 1/64 s: every frame runs exactly one fixed step, and every time below is exact.
constexpr float kStep = 0.015625f;

// Values within 0.0001 of zero print as "0", so rounding residue or a negative zero cannot spoil a
// text comparison. Other values print in short form, 0.375 as "0.375".
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::abs(v) < 1e-4f ? 0.0f : v);
    return buf;
}

// On every animated object: the fixture clips call Played with their own name at time 0,
// so each line is one start of a clip: "object:clip@time (world x,y)".
class TipsProbe : public engine::MonoBehaviour {
    ENGINE_OBJECT(TipsProbe, engine::MonoBehaviour)
public:
    // One list for the probes of all objects, so lines from two pointers appear in the order they
    // were played.
    static Lines& Plays() {
        static Lines plays;
        return plays;
    }
    // The moment of the latest trigger, set by InFrame; recorded times are counted from it.
    static inline float origin = 0;
    // The clip name must contain "tips_": the text after it is kept, so
    // "ui_gamelevel_anim_tips_click_0" is logged as "click_0". The position is read at the moment
    // of the call, which shows where the object stood when the clip began.
    void Played(const std::string& clip) {
        const Vector3 p = transform()->position();
        const std::string shortName = clip.substr(clip.find("tips_") + 5);
        Plays().push_back(gameObject()->name() + ":" + shortName + "@" + Num(Time::time() - origin) + " (" + Num(p.x) +
                          "," + Num(p.y) + ")");
    }
    // Clips name the method as a string, so it has to be bound under exactly that name to be
    // reached.
    static void Bind(engine::TypeBuilder<TipsProbe>& b) { b.Method("Played", &TipsProbe::Played); }
};
ENGINE_REGISTER(TipsProbe, "Test.LevelTipsProbe")

class LevelTipsTest : public testing_support::WorldTest {
protected:
    // The base set-up comes first. The fixed step is made equal to the frame length the tests use,
    // and the static list is emptied because it outlives a single test.
    void SetUp() override {
        WorldTest::SetUp();
        engine::AssetDatabase::SetRoot(std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/leveltips");
        Time::SetFixedDeltaTime(kStep);
        TipsProbe::Plays().clear();
        // The canvas sits off the origin, so local and world positions differ.
        canvas = GameObject::Create("Canvas");
        canvas->transform()->SetPosition({1000, 0, 0});
    }

    // A clip that fails to load is reported by name, and the loading goes on to the next one.
    static std::vector<engine::Ref<AnimationClip>> Clips() {
        std::vector<engine::Ref<AnimationClip>> out;
        for (const char* name : {"click_0", "click_1", "drag_0", "drag_1", "shake"}) {
            auto* clip = engine::AssetDatabase::Load<AnimationClip>(
                std::string("Assets/ResourcesBundle/Animations/ui_gamelevel_anim_tips_") + name + ".anim");
            EXPECT_NE(clip, nullptr) << name;
            out.emplace_back(clip);
        }
        return out;
    }
    // Automatic play is off, so showing the object starts nothing and each logged line comes from
    // the view's own play. The probe sits on the same object as the animation whose clips call it.
    static Animation* Animated(GameObject* go) {
        auto* anim = go->AddComponent<Animation>();
        anim->playAutomatically = false;
        anim->clips = Clips();
        go->AddComponent<TipsProbe>();
        return anim;
    }
    // A view authored inactive on the canvas, with the tip clips on its own animation.
    template <class T>
    T* View(const std::string& name) {
        // Starting inactive lets the tests prove that Trigger is what shows the view. The view
        // component is added last, when the animation it plays is already in place.
        GameObject* go = GameObject::Create(name, canvas->transform());
        go->SetActive(false);
        Animated(go);
        return go->AddComponent<T>();
    }
    // Each pointer is a child with its own animation and probe, so its plays are logged as P0, P1
    // and so on. Their number matters beyond the first two, because it sets the taps in a cycle.
    LevelTipsDoubleClick* DoubleView(int pointers) {
        auto* view = View<LevelTipsDoubleClick>("Double");
        for (int i = 0; i < pointers; ++i) {
            GameObject* p = GameObject::Create("P" + std::to_string(i), view->transform());
            view->doubleAni.emplace_back(Animated(p));
        }
        return view;
    }
    // The arrow's colour channels all differ and its alpha starts at 0.8, so a change to the wrong
    // channel or a missing reset to 0 shows. The fixture's arrow pointer refers to the view built
    // last.
    LevelTipsDrag* DragView() {
        auto* view = View<LevelTipsDrag>("Drag");
        GameObject* a = GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Arrow", view->transform());
        arrow = a->AddComponent<engine::Image>();
        arrow->SetColor({1, 0.5f, 0.25f, 0.8f});
        view->arrow = arrow;
        return view;
    }
    // Anchors are scene roots, not children of the canvas, so their positions carry no offset of
    // 1000.
    GameObject* Anchor(const std::string& name, Vector3 world) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(world);
        return go;
    }

    // Runs `action` inside the next frame, before its updates, and counts times from there.
    void InFrame(const std::function<void()>& action) {
        bool done = false;
        // The hook reads the time inside the frame that runs the action, so a clip started there
        // and sampled in the same frame is logged at 0. The flag holds the action to one run.
        const auto token = engine::Engine::AddPhaseHook(engine::EnginePhase::BeforeUpdate, engine::HookPriority::Last,
                                                        "Test.InFrame", [&] {
                                                            if (done) return;
                                                            done = true;
                                                            TipsProbe::origin = Time::time();
                                                            action();
                                                        });
        Frames(1, kStep);
        // The hook refers to this function's locals, so it must be removed before the function
        // returns.
        engine::Engine::RemovePhaseHook(token);
    }
    // Steps until `t` seconds past the trigger.
    void RunTo(float t) {
        while (Time::time() - TipsProbe::origin < t - 1e-5f) Frames(1, kStep);
    }
    Lines& Plays() { return TipsProbe::Plays(); }

    GameObject* canvas = nullptr;
    engine::Image* arrow = nullptr;
};

TEST_F(LevelTipsTest, TheTapViewTapsEachPointInTurnWithTheClipForItsCount) {
    struct Case {
        LevelTipsBase::Points points;
        float until;
        Lines plays;
    };
    const Case cases[] = {
        // One point: the clip ending in 0 (0.5 s), a cycle of L + waitLoopSecond.
        {{{10, 20}},
         2.3f,
         {"Click:click_0@0 (1010,20)", "Click:click_0@0.75 (1010,20)", "Click:click_0@1.5 (1010,20)",
          "Click:click_0@2.25 (1010,20)"}},
        // Three points: clip ending in 1 (0.25 s); L + waitNextSecond between, L + waitLoopSecond after.
        {{{0, 0}, {10, 0}, {20, 5}},
         2.6f,
         {"Click:click_1@0 (1000,0)", "Click:click_1@0.375 (1010,0)", "Click:click_1@0.75 (1020,5)",
          "Click:click_1@1.25 (1000,0)", "Click:click_1@1.625 (1010,0)", "Click:click_1@2 (1020,5)",
          "Click:click_1@2.5 (1000,0)"}},
    };
    // Each until lies just past the last expected play. For three points the last tap is at 0.75,
    // its clip ends at 1.0 and the loop wait brings the next cycle to 1.25, then 2.5; a run to 2.6
    // catches that tap and not the one due at 2.875.
    for (const auto& c : cases) {
        Plays().clear();
        auto* view = View<LevelTipsClick>("Click");
        view->waitNextSecond = 0.125f;
        view->waitLoopSecond = 0.25f;
        InFrame([&] { view->Trigger(c.points); });
        EXPECT_TRUE(view->isPlay);
        EXPECT_TRUE(view->gameObject()->activeSelf()) << "a trigger shows the view";
        RunTo(c.until);
        EXPECT_EQ(Plays(), c.plays);
        // The view still loops, so it has to be gone before the next case clears and reads the
        // shared list.
        engine::DestroyImmediate(view->gameObject());
    }
}

TEST_F(LevelTipsTest, TheTapViewFollowsAnchorsByWorldPosition) {
    auto* view = View<LevelTipsClick>("Click");
    GameObject* a = Anchor("A", {100, 50, 0});
    GameObject* b = Anchor("B", {200, 60, 0});
    // The waits are left at their defaults, and the expected taps 0.25 s apart, exactly the clip's
    // length, show that these are zero.
    InFrame([&] { view->Trigger(LevelTipsBase::Anchors{a->transform(), b->transform()}); });
    // B is moved at 0.2, before its tap at 0.25, so the log must show the new place (300,70).
    RunTo(0.2f);
    b->transform()->SetPosition({300, 70, 0});  // read when its tap comes
    RunTo(0.6f);
    EXPECT_EQ(Plays(),
              Lines({"Click:click_1@0 (100,50)", "Click:click_1@0.25 (300,70)", "Click:click_1@0.5 (100,50)"}));
}

TEST_F(LevelTipsTest, TheDoubleTapViewTapsBothPointersTogetherOncePerPointer) {
    struct Case {
        int pointers;
        Lines plays;
    };
    // L = 0.25: taps L + 0.125 apart, L + 0.25 after the last tap of a cycle.
    const Case cases[] = {
        {2,
         {"P0:click_1@0 (10,20)", "P1:click_1@0 (30,40)", "P0:click_1@0.375 (10,20)", "P1:click_1@0.375 (30,40)",
          "P0:click_1@0.875 (10,20)", "P1:click_1@0.875 (30,40)"}},
        // Three pointers: three taps a cycle, still only pointers 0 and 1.
        {3,
         {"P0:click_1@0 (10,20)", "P1:click_1@0 (30,40)", "P0:click_1@0.375 (10,20)", "P1:click_1@0.375 (30,40)",
          "P0:click_1@0.75 (10,20)", "P1:click_1@0.75 (30,40)"}},
    };
    // With two pointers the second tap is at 0.375 and the next cycle at 0.375 + 0.25 + 0.25 =
    // 0.875. With three, a third tap at 0.75 comes first, so that run can end at 0.8.
    for (const auto& c : cases) {
        Plays().clear();
        auto* view = DoubleView(c.pointers);
        view->waitNextSecond = 0.125f;
        view->waitLoopSecond = 0.25f;
        // Points are world positions of the pointers, placed once.
        InFrame([&] { view->Trigger(LevelTipsBase::Points{{10, 20}, {30, 40}}); });
        RunTo(c.pointers == 2 ? 0.9f : 0.8f);
        EXPECT_EQ(Plays(), c.plays) << c.pointers << " pointers";
        engine::DestroyImmediate(view->gameObject());
    }
}

TEST_F(LevelTipsTest, TheSimpleViewRepeatsItsClipEveryClipLengthPlusOneSecond) {
    auto* view = View<LevelTipsSimple>("Simple");
    view->animName = "ui_gamelevel_anim_tips_shake";  // 0.5 s
    // Only the first point is used: the view stands at (5,5), and (90,90) never appears in the
    // log.
    InFrame([&] { view->Trigger(LevelTipsBase::Points{{5, 5}, {90, 90}}); });
    // The second play runs from 1.5 to 2.0, so 2.25 falls in the pause before the third at 3.0.
    RunTo(2.25f);
    EXPECT_FALSE(view->Anim()->isPlaying()) << "stopped between plays";
    RunTo(3.1f);
    EXPECT_EQ(Plays(), Lines({"Simple:shake@0 (1005,5)", "Simple:shake@1.5 (1005,5)", "Simple:shake@3 (1005,5)"}));
}

TEST_F(LevelTipsTest, TheDragViewGlidesOnFixedStepsWithAnArrowThatFadesInAndOut) {
    auto* view = DragView();
    InFrame([&] { view->Trigger(LevelTipsBase::Points{{0, 0}, {300, 0}}); });
    ASSERT_EQ(view->pathTime, std::vector<float>({1.0f})) << "300 units at 300 per second";
    EXPECT_EQ(Plays(), Lines({"Drag:drag_0@0 (1000,0)"}));
    // Alpha is 0 from the trigger on, although the arrow was authored with 0.8.
    EXPECT_EQ(arrow->color().a, 0.0f);

    // The glide starts when the 0.25 s press clip is over; after fixed step k of the
    // segment, t = k / 64 s.
    struct Sample {
        int k;
        float x, alpha;
    };
    // With x = 300 * k / 64, step 12 gives 56.25. The alphas fit a rise of 4 per second from 0.2 s
    // and a matching fall that ends at 0.8 s, held to 0..1: step 13 is t = 0.203125, so 4 *
    // 0.003125 = 0.0125, and step 36 is t = 0.5625, so 4 * 0.2375 = 0.95.
    const Sample samples[] = {
        {0, 0, 0},    {12, 56.25f, 0},    {13, 60.9375f, 0.0125f}, {28, 131.25f, 0.95f},     {29, 135.9375f, 1},
        {32, 150, 1}, {35, 164.0625f, 1}, {36, 168.75f, 0.95f},    {51, 239.0625f, 0.0125f}, {52, 243.75f, 0},
    };
    for (const auto& s : samples) {
        RunTo(0.25f + s.k * kStep);
        EXPECT_FLOAT_EQ(view->transform()->localPosition().x, s.x) << "step " << s.k;
        EXPECT_NEAR(arrow->color().a, s.alpha, 1e-5) << "step " << s.k;
    }
    EXPECT_FLOAT_EQ(arrow->color().r, 1.0f) << "only the alpha changes";
    EXPECT_FLOAT_EQ(arrow->color().g, 0.5f);
    const float z = arrow->transform()->eulerAngles().z;
    // Adding 720 before the remainder makes -90 and 270 the same angle, so either form passes.
    EXPECT_NEAR(std::fmod(z + 720.0f, 360.0f), 270.0f, 1e-3) << "pointing from A to B (+x)";

    Time::SetTimeScale(0);  // an ad: the hint stands still
    // Scaled time stands still for these frames, so x stays at the value of the last sample, step
    // 52.
    Frames(30, kStep);
    EXPECT_FLOAT_EQ(view->transform()->localPosition().x, 243.75f);
    Time::SetTimeScale(1);

    RunTo(1.6f);
    // The pause leaves no trace in the times: press until 0.25, glide of 1 s, release at 1.25, and
    // the next press at 1.5 from the first point.
    EXPECT_EQ(Plays(), Lines({"Drag:drag_0@0 (1000,0)", "Drag:drag_1@1.25 (1300,0)", "Drag:drag_0@1.5 (1000,0)"}));
    EXPECT_EQ(arrow->color().a, 0.0f);
}

TEST_F(LevelTipsTest, DragPathsWithoutGlideTimeAndWithAnchorsThatMove) {
    struct Case {
        const char* what;
        LevelTipsBase::Points points;
        std::vector<float> pathTime;
        float until;
        Lines plays;
    };
    // In the second case 0.3 s is 19.2 steps, so the glide takes 20, or 0.3125 s, and the release
    // comes at 0.25 + 0.3125 = 0.5625.
    const Case cases[] = {
        {"one point: press and release without gliding",
         {{7, 8}},
         {},
         0.6f,
         {"Drag:drag_0@0 (1007,8)", "Drag:drag_1@0.25 (1007,8)", "Drag:drag_0@0.5 (1007,8)"}},
        // A zero-length segment takes no time; 90 units take 0.3 s, rounded up to fixed steps.
        {"zero and short segments",
         {{0, 0}, {0, 0}, {90, 0}},
         {0, 0.3f},
         0.6f,
         {"Drag:drag_0@0 (1000,0)", "Drag:drag_1@0.5625 (1090,0)"}},
    };
    for (const auto& c : cases) {
        Plays().clear();
        auto* view = DragView();
        float maxAlpha = 0;
        InFrame([&] { view->Trigger(c.points); });
        EXPECT_EQ(view->pathTime, c.pathTime) << c.what;
        // Steps by hand instead of through RunTo, because the alpha has to be sampled after each
        // frame: an arrow that appeared briefly and faded again would be missed at the end.
        while (Time::time() - TipsProbe::origin < c.until - 1e-5f) {
            Frames(1, kStep);
            maxAlpha = std::max(maxAlpha, arrow->color().a);
        }
        EXPECT_EQ(Plays(), c.plays) << c.what;
        EXPECT_EQ(maxAlpha, 0.0f) << c.what << ": no segment of 0.4 s or more, no arrow";
        engine::DestroyImmediate(view->gameObject());
    }

    // Anchors: the timing is fixed at the trigger, the ends are read when a segment begins.
    Plays().clear();
    auto* view = DragView();
    GameObject* a = Anchor("A", {0, 0, 0});
    GameObject* b = Anchor("B", {300, 0, 0});
    InFrame([&] { view->Trigger(LevelTipsBase::Anchors{a->transform(), b->transform()}); });
    RunTo(0.1f);
    // The anchor moves while the press clip still plays, so the segment has not yet read its ends.
    b->transform()->SetPosition({600, 30, 0});
    RunTo(0.25f + 32 * kStep);
    EXPECT_FLOAT_EQ(view->transform()->position().x, 300) << "half way to the moved anchor after half the time";
    EXPECT_FLOAT_EQ(view->transform()->position().y, 15);
    // The path is now about twice as long, yet the release still comes at 1.25: the 1 s measured
    // at the trigger stands and the glide is faster.
    RunTo(1.3f);
    EXPECT_EQ(Plays(), Lines({"Drag:drag_0@0 (0,0)", "Drag:drag_1@1.25 (600,30)"}));
}

TEST_F(LevelTipsTest, StopHidesAtOnceAndALaterTriggerStartsFromTheFirstPoint) {
    auto* view = View<LevelTipsClick>("Click");
    const LevelTipsBase::Points points{{0, 0}, {10, 0}, {20, 0}};
    InFrame([&] { view->Trigger(points); });
    RunTo(0.4f);  // waiting between the second and the third point
    view->Stop();
    EXPECT_FALSE(view->isPlay);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    // 100 frames are about 1.56 s, well past 0.5, when the third tap would have come had the loop
    // survived the stop.
    Frames(100, kStep);
    EXPECT_EQ(Plays(), Lines({"Click:click_1@0 (1000,0)", "Click:click_1@0.25 (1010,0)"}));

    Plays().clear();
    // The same view is used again after Stop, and its first tap is at the first point, not at the
    // third, where it was interrupted.
    InFrame([&] { view->Trigger(points); });
    RunTo(0.3f);
    EXPECT_EQ(Plays(), Lines({"Click:click_1@0 (1000,0)", "Click:click_1@0.25 (1010,0)"}));

    Plays().clear();
    // A trigger while playing restarts: the old loop's third tap never comes.
    InFrame([&] { view->Trigger(LevelTipsBase::Points{{50, 50}}); });
    // The restart came 0.3 s into the old run, whose third tap was due at 0.5, that is 0.2 on the
    // new clock. Running to 0.4 would reveal it, and ends before the new 0.5 s clip is over.
    RunTo(0.4f);
    EXPECT_EQ(Plays(), Lines({"Click:click_0@0 (1050,50)"}));
}

TEST_F(LevelTipsTest, WithoutLoopEveryViewPlaysOneCycleAndStaysShownUntilStop) {
    struct Case {
        const char* what;
        std::function<LevelTipsBase*()> make;
        LevelTipsBase::Points points;
        size_t plays;
    };
    // The counts are one cycle each: a tap per point, two taps on two pointers making 4, a press
    // and a release for the drag, and a single play for the simple view.
    const Case cases[] = {
        {"tap", [this] { return View<LevelTipsClick>("Click"); }, {{0, 0}, {1, 1}}, 2},
        {"double tap", [this] { return DoubleView(2); }, {{0, 0}, {1, 1}}, 4},
        {"drag", [this] { return DragView(); }, {{0, 0}, {30, 0}}, 2},
        {"simple",
         [this] {
             auto* v = View<LevelTipsSimple>("Simple");
             v->animName = "ui_gamelevel_anim_tips_shake";
             return v;
         },
         {{0, 0}},
         1},
    };
    for (const auto& c : cases) {
        Plays().clear();
        LevelTipsBase* view = c.make();
        // Set before the trigger, so the first cycle is already the last one.
        view->loop = false;
        InFrame([&] { view->Trigger(c.points); });
        // Ten seconds would hold several more cycles of any of these views if one kept looping.
        RunTo(10);
        EXPECT_EQ(Plays().size(), c.plays) << c.what;
        EXPECT_TRUE(view->gameObject()->activeSelf()) << c.what << ": holds its last frame";
        EXPECT_TRUE(view->isPlay) << c.what;
        view->Stop();
        EXPECT_FALSE(view->gameObject()->activeSelf()) << c.what;
        engine::DestroyImmediate(view->gameObject());
    }
}

TEST_F(LevelTipsTest, HintDataAViewCannotShowIsOneWarningAndNothingShown) {
    struct Case {
        const char* what;
        std::function<LevelTipsBase*()> make;
        LevelTipsBase::Points good;
        std::function<void(LevelTipsBase*)> bad;
    };
    GameObject* a = Anchor("A", {1, 1, 0});
    GameObject* b = Anchor("B", {2, 2, 0});
    const LevelTipsBase::Points two{{0, 0}, {10, 10}};
    const Case cases[] = {
        {"tap without points", [this] { return View<LevelTipsClick>("Click"); }, two,
         [](LevelTipsBase* v) { v->Trigger(LevelTipsBase::Points{}); }},
        {"tap without anchors", [this] { return View<LevelTipsClick>("Click"); }, two,
         [](LevelTipsBase* v) { v->Trigger(LevelTipsBase::Anchors{}); }},
        {"tap with a missing anchor", [this] { return View<LevelTipsClick>("Click"); }, two,
         [&](LevelTipsBase* v) {
             // One null anchor rejects the whole list, even though the first is valid.
             v->Trigger(LevelTipsBase::Anchors{a->transform(), nullptr});
         }},
        {"drag without points", [this] { return DragView(); }, two,
         [](LevelTipsBase* v) { v->Trigger(LevelTipsBase::Points{}); }},
        {"simple without anchors",
         [this] {
             auto* v = View<LevelTipsSimple>("Simple");
             v->animName = "ui_gamelevel_anim_tips_shake";
             return v;
         },
         two, [](LevelTipsBase* v) { v->Trigger(LevelTipsBase::Anchors{}); }},
        {"double tap with one point", [this] { return DoubleView(2); }, two,
         [](LevelTipsBase* v) {
             v->Trigger(LevelTipsBase::Points{{0, 0}});
         }},
        {"double tap with one pointer", [this] { return DoubleView(2); }, two,
         [&](LevelTipsBase* v) {
             // The pointer is taken away after the good trigger, so the same two points that just
             // worked must now be refused.
             static_cast<LevelTipsDoubleClick*>(v)->doubleAni.resize(1);
             v->Trigger(two);
         }},
        {"double tap with scene objects", [this] { return DoubleView(2); }, two,
         [&](LevelTipsBase* v) {
             // Both anchors exist and their number is right; this view takes points only.
             v->Trigger(LevelTipsBase::Anchors{a->transform(), b->transform()});
         }},
    };
    for (const auto& c : cases) {
        LevelTipsBase* view = c.make();
        InFrame([&] { view->Trigger(c.good); });
        // The view must be showing before the bad trigger, or finding it hidden afterwards would
        // prove nothing.
        ASSERT_TRUE(view->gameObject()->activeSelf()) << c.what;
        // Log and plays are emptied between the two triggers, so the counts below belong to the
        // bad one.
        log.Clear();
        Plays().clear();
        InFrame([&] { c.bad(view); });
        EXPECT_EQ(log.Count(LogType::Warning), 1u) << c.what;
        EXPECT_EQ(log.Count(LogType::Exception) + log.Count(LogType::Error), 0u) << c.what;
        EXPECT_FALSE(view->gameObject()->activeSelf()) << c.what << ": the earlier hint is gone too";
        EXPECT_FALSE(view->isPlay) << c.what;
        // Three seconds let a loop left over from the good trigger play again, if the refusal had
        // hidden the view without ending it.
        RunTo(3);
        EXPECT_TRUE(Plays().empty()) << c.what;
        engine::DestroyImmediate(view->gameObject());
    }
}

}  // namespace
}  // namespace leveltips_test
