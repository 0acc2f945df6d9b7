// One 120 Hz frame of a level with 8 held hold-button movers (kinematic bodies), a
// two-finger pinch in progress, and 10 moves (three followers each) and 10 turns running.
// Target: the whole frame under 1 % of a 120 Hz frame (83 µs).
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonMoveController.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragScale.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerMove.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerMoveRotation.h"

namespace {

constexpr float kDt = 1.0f / 120;
// Each mover is held by its own finger, with ids 0 to 7.
constexpr int kMovers = 8;
constexpr int kActions = 10;
// Must stay clear of the movers' ids, which end at kMovers - 1; a higher kMovers needs higher ids
// here.
constexpr int kPinchA = 8, kPinchB = 9;  // finger ids
// Used both as the lens's place in the level and as the centre of the pinch in touch coordinates.
const engine::Vector2 kLens{540, 1400};

using engine::GameObject;
using engine::Vector2;

// Anchors the rectangle to its parent's lower-left corner at a single point, so a position counts
// from that corner and the size delta is the size itself. The cast holds because the object was
// created with a RectTransform.
engine::RectTransform* Rect(const char* name, Vector2 at, Vector2 size, engine::Transform* parent) {
    auto* go = GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), name, parent);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

// Builds the level, then puts the fingers down and starts the pinch, so that the caller's first
// frame already has each kind of work in progress.
void BuildLevel() {
    GameObject* canvas = GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Canvas");
    canvas->AddComponent<engine::Canvas>();
    // The raycaster and the event system below are what bring a touch to the image under it.
    canvas->AddComponent<engine::GraphicRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Transform* level = Rect("Level", {0, 0}, {1080, 1920}, canvas->transform());
    // With the pivot in its corner and its position at zero, the level starts at the canvas
    // corner. Positions in the level and touch positions then agree: a button at (80, 150) is
    // pressed by a touch at (80, 150).
    static_cast<engine::RectTransform*>(level)->SetPivot({0, 0});

    for (int i = 0; i < kMovers; ++i) {
        // The buttons run from x = 80 to x = 990, 130 apart and 110 wide, which leaves a gap of
        // 20. The touches further down repeat this formula, so the two have to change together.
        const float x = 80 + static_cast<float>(i) * 130;
        GameObject* button = Rect("Up", {x, 150}, {110, 110}, level)->gameObject();
        // Gives the raycaster a graphic to hit; the button has no other.
        button->AddComponent<engine::Image>();
        auto* body = Rect("Ball", {x, 600}, {40, 40}, level)->gameObject()->AddComponent<engine::Rigidbody2D>();
        body->bodyType = engine::RigidbodyType2D::Kinematic;
        GameObject* holder = GameObject::Create("Controller", level);
        // The controller is added while its holder is inactive, so that it wakes with its buttons,
        // target and speed already set.
        holder->SetActive(false);
        auto* controller = holder->AddComponent<Tallmoor::LevelLogicButtonMoveController>();
        controller->buttons = {engine::Ref<GameObject>(button)};
        controller->target = body;
        controller->speed = 10;
        holder->SetActive(true);
    }

    // The lens is 500 wide and the fingers stay within 90 of its centre, so both touches land on
    // it.
    GameObject* lens = Rect("Lens", kLens, {500, 500}, level)->gameObject();
    lens->AddComponent<engine::Image>();
    lens->SetActive(false);  // the bounds are read when it wakes
    lens->AddComponent<Tallmoor::LevelLogicMouseDragScale>()->scaleRange = {0.5f, 3};
    lens->SetActive(true);

    for (int i = 0; i < kActions; ++i) {
        const float x = 60 + static_cast<float>(i) * 100;
        // The goal is 1000 units above the piece, which keeps the move running at the low speed
        // set below.
        engine::Transform* goal = Rect("Goal", {x, 1900}, {10, 10}, level);
        GameObject* piece = Rect("Piece", {x, 900}, {60, 60}, level)->gameObject();
        // As with the controllers, the piece sleeps until its speed and its three followers are in
        // place. Trigger comes last, when the component is awake.
        piece->SetActive(false);
        auto* move = piece->AddComponent<Tallmoor::LevelLogicTriggerMove>();
        move->speed = 0.5f;  // never arrives while measured
        for (int f = 0; f < 3; ++f) move->followList.emplace_back(Rect("Follower", {x, 950}, {10, 10}, level));
        piece->SetActive(true);
        move->Trigger(goal);

        auto* dial = Rect("Dial", {x, 1100}, {60, 60}, level)
                         ->gameObject()
                         ->AddComponent<Tallmoor::LevelLogicTriggerMoveRotation>();
        dial->speed = 1;
        dial->direction = Tallmoor::Direction::COUNTERCLOCKWISE;
        // Starts the turn, so speed and direction are set before it. The direction matters for
        // 359, which is almost a full turn one way and a single degree the other.
        dial->Trigger(359);
    }

    // Two frames let the new objects start before the first touch arrives.
    engine::Engine::Run(2, kDt);
    for (int i = 0; i < kMovers; ++i) engine::Input::TouchDown(i, {80 + static_cast<float>(i) * 130, 150});
    engine::Input::TouchDown(kPinchA, kLens - Vector2{60, 0});
    engine::Input::TouchDown(kPinchB, kLens + Vector2{60, 0});
    // The touches need a frame as presses before they move. The next step then sees the distance
    // between the pinch fingers grow from 120 to 160, so the pinch is under way before the timing
    // starts.
    engine::Engine::Step(kDt);
    engine::Input::TouchMove(kPinchA, kLens - Vector2{80, 0});
    engine::Input::TouchMove(kPinchB, kLens + Vector2{80, 0});
    engine::Engine::Step(kDt);
}

void BM_LevelFrameWithMoversPinchAndActions(benchmark::State& state) {
    BenchWorld world("level-movers-frame");
    BuildLevel();
    int frame = 0;
    for (auto _ : state) {
        // The fingers alternate between 180 and 160 apart, so each frame has a real movement to
        // handle and the distance stays bounded however long the run. It begins with 90 because
        // the setup left them at 80.
        const float spread = frame++ % 2 == 0 ? 90.0f : 80.0f;
        engine::Input::TouchMove(kPinchA, kLens - Vector2{spread, 0});
        engine::Input::TouchMove(kPinchB, kLens + Vector2{spread, 0});
        engine::Engine::Step(kDt);
    }
    // What the frames did: buttons held, and the lens scaled by the pinch.
    int held = 0;
    // Sums the fingers that the controllers count as down; one on each button gives 8. A lower
    // figure would mean the frames measured fewer held movers than intended.
    for (auto* c : engine::World::FindObjectsOfType<Tallmoor::LevelLogicButtonMoveController>()) held += c->downAmount;
    state.counters["held"] = held;
    // There is one lens in the level, so the assignment runs once; with more, the last would win.
    for (auto* p : engine::World::FindObjectsOfType<Tallmoor::LevelLogicMouseDragScale>())
        state.counters["lens scale"] = p->transform()->localScale().x;
}
BENCHMARK(BM_LevelFrameWithMoversPinchAndActions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
