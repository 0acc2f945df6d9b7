// One frame of a level with 100 dynamic bodies piled in a box, in contact with each other,
// and 10 objects being dragged by 10 held fingers (kinematic bodies at the pile's top).
// Frames of 0.02 s: one fixed step each. Target: the whole frame, game logic and the
// physics step, under 1 % of a 120 Hz frame (83 µs). Beside it, the physics step as the
// engine runs it (sync, Box2D, write-back, contacts), and Box2D's own step over the same
// pile built directly, awake and allowed to sleep.
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragMove.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kBodies = 100;
constexpr int kDrags = 10;

using engine::GameObject;
using engine::Vector2;

engine::RectTransform* Rect(const char* name, Vector2 at, Vector2 size, engine::Transform* parent) {
    auto* go = GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), name, parent);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

void Wall(Vector2 at, Vector2 size, engine::Transform* parent) {
    Rect("Wall", at, size, parent)->gameObject()->AddComponent<engine::BoxCollider2D>()->size = size;
}

// The level: a box of three walls, the pile, and the dragged pieces with a finger on each.
void BuildLevel() {
    GameObject* canvas = GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Transform* level = Rect("Level", {0, 0}, {1080, 1920}, canvas->transform());
    static_cast<engine::RectTransform*>(level)->SetPivot({0, 0});
    Wall({540, 80}, {900, 40}, level);
    Wall({80, 500}, {40, 900}, level);
    Wall({1000, 500}, {40, 900}, level);
    for (int i = 0; i < kBodies; ++i) {
        const Vector2 at{200 + static_cast<float>(i % 10) * 70, 140 + static_cast<float>(i / 10) * 45};
        GameObject* go = Rect("Crate", at, {40, 40}, level)->gameObject();
        go->AddComponent<engine::BoxCollider2D>()->size = {40, 40};
        go->AddComponent<engine::Rigidbody2D>();
    }
    for (int i = 0; i < kDrags; ++i) {
        GameObject* go = Rect("Piece", {150 + static_cast<float>(i) * 85, 620}, {60, 60}, level)->gameObject();
        go->AddComponent<engine::Image>();
        go->AddComponent<engine::BoxCollider2D>()->size = {60, 60};
        go->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
        go->AddComponent<Tallmoor::LevelLogicMouseDragMove>()->revertLocation = false;
    }
    // Let the pile come to rest, then put a finger on each piece and start its drag.
    engine::Engine::Run(150, kDt);
    for (int i = 0; i < kDrags; ++i) engine::Input::TouchDown(i, {150 + static_cast<float>(i) * 85, 620});
    engine::Engine::Step(kDt);
    for (int i = 0; i < kDrags; ++i) engine::Input::TouchMove(i, {150 + static_cast<float>(i) * 85 + 12, 620});
    engine::Engine::Step(kDt);
}

// Each finger wiggles 4 pixels side to side: the drags stay active, the pieces keep
// pressing on the pile's top.
void MoveFingers(int frame) {
    const float dx = frame % 2 == 0 ? 4.0f : 0.0f;
    for (int i = 0; i < kDrags; ++i) engine::Input::TouchMove(i, {150 + static_cast<float>(i) * 85 + 12 + dx, 620});
}

void BM_LevelFrameWithPileAndDrags(benchmark::State& state) {
    BenchWorld world("physics-drag-frame");
    BuildLevel();
    int frame = 0;
    for (auto _ : state) {
        MoveFingers(frame++);
        engine::Engine::Step(kDt);
    }
    state.counters["contacts"] = engine::Physics2D::ContactCount();
}
BENCHMARK(BM_LevelFrameWithPileAndDrags)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepOfThatLevel(benchmark::State& state) {
    BenchWorld world("physics-step");
    BuildLevel();
    for (auto _ : state) engine::Physics2D::Simulate(kDt);
    state.counters["contacts"] = engine::Physics2D::ContactCount();
}
BENCHMARK(BM_PhysicsStepOfThatLevel)->Unit(benchmark::kMicrosecond);

// The same box and pile in Box2D alone (metres of 100 pixels), settled the same way.
void BM_Box2DStepAlone(benchmark::State& state) {
    const bool sleep = state.range(0) != 0;
    b2World world({0, -9.81f});
    world.SetAllowSleeping(sleep);
    const auto box = [&](b2BodyType type, Vector2 at, Vector2 size) {
        b2BodyDef def;
        def.type = type;
        def.position = {at.x / 100, at.y / 100};
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(size.x / 200, size.y / 200);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1;
        fd.friction = 0.4f;
        body->CreateFixture(&fd);
    };
    box(b2_staticBody, {540, 80}, {900, 40});
    box(b2_staticBody, {80, 500}, {40, 900});
    box(b2_staticBody, {1000, 500}, {40, 900});
    for (int i = 0; i < kBodies; ++i)
        box(b2_dynamicBody, {200 + static_cast<float>(i % 10) * 70, 140 + static_cast<float>(i / 10) * 45}, {40, 40});
    for (int i = 0; i < 150; ++i) world.Step(kDt, 8, 3);
    for (auto _ : state) world.Step(kDt, 8, 3);
    state.counters["contacts"] = world.GetContactCount();
}
BENCHMARK(BM_Box2DStepAlone)->Arg(1)->Arg(0)->ArgName("sleep")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
