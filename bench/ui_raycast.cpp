// Cost of one pointer event over a canvas of 2,000 graphics: the raycast alone (on a still
// canvas, and on one where a cell moves before every raycast), and the event system's whole
// pass for a moving finger (raycast, hover, drag).
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventInterfaces.h"
#include "engine/ui/events/EventSystem.h"

namespace {

using namespace engine;

// Takes drags, so a moving finger over it goes the whole way through the pointer rules.
class DragSink : public Behaviour, public IPointerDownHandler, public IDragHandler {
    ENGINE_OBJECT(DragSink, Behaviour)
public:
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnDrag(PointerEventData&) override { ++drags; }
    long long downs = 0, drags = 0;
};
ENGINE_REGISTER(DragSink, "Bench.DragSink")

constexpr int PANELS = 20;
constexpr int PER_PANEL = 100;  // 2,000 graphics in all, two levels deep

RectTransform* Rect(const char* name, Transform* parent, Vector2 min, Vector2 max) {
    auto* go = GameObject::CreateWith(TypeOf<RectTransform>(), name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchorMin(min);
    rt->SetAnchorMax(max);
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

// Panels stacked down the screen, each a row of 100 images; one sink in the middle.
DragSink* BuildCanvas() {
    ResetBenchWorld();
    auto* canvasObject = GameObject::CreateWith(TypeOf<RectTransform>(), "Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    canvasObject->AddComponent<GraphicRaycaster>();
    auto* canvasRect = static_cast<RectTransform*>(canvasObject->transform());
    DragSink* sink = nullptr;
    for (int p = 0; p < PANELS; ++p) {
        const float y0 = static_cast<float>(p) / PANELS, y1 = static_cast<float>(p + 1) / PANELS;
        RectTransform* panel = Rect("Panel", canvasRect, {0, y0}, {1, y1});
        for (int i = 0; i < PER_PANEL; ++i) {
            const float x0 = static_cast<float>(i) / PER_PANEL, x1 = static_cast<float>(i + 1) / PER_PANEL;
            RectTransform* cell = Rect("Cell", panel, {x0, 0}, {x1, 1});
            cell->gameObject()->AddComponent<Image>();
            if (p == PANELS / 2 && i == PER_PANEL / 2) sink = cell->gameObject()->AddComponent<DragSink>();
        }
    }
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Engine::Step(1.0f / 60);
    return sink;
}

void BM_Raycast_2000Graphics(benchmark::State& state) {
    BuildCanvas();
    const Vector2 point{545, 1010};
    for (auto _ : state) {
        auto hits = GraphicRaycaster::RaycastAll(point);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast_2000Graphics);

void BM_Raycast_2000Graphics_SomethingMoves(benchmark::State& state) {
    DragSink* sink = BuildCanvas();
    Transform* mover = sink->transform()->parent()->GetChild(0);
    const Vector2 point{545, 1010};
    // The canvas settles (a first still raycast keeps its boxes), then one cell moves on.
    GraphicRaycaster::RaycastAll(point);
    GraphicRaycaster::RaycastAll(point);
    float x = 0;
    for (auto _ : state) {
        x = x > 10 ? 0 : x + 1;
        mover->SetLocalPosition({x, 0, 0});
        auto hits = GraphicRaycaster::RaycastAll(point);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast_2000Graphics_SomethingMoves);

void BM_PointerMoveEvent_2000Graphics(benchmark::State& state) {
    DragSink* sink = BuildCanvas();
    // The sink is under 11 pixels wide: a low threshold lets the finger drag inside it.
    EventSystem::current()->SetPixelDragThreshold(2);
    Input::TouchDown(0, {545, 1010});
    Input::BeginFrame();
    EventSystem::current()->Process();
    float x = 545;
    for (auto _ : state) {
        x = x > 548 ? 542 : x + 1;  // stays on the sink, past the drag threshold after the first
        Input::TouchMove(0, {x, 1010});
        Input::BeginFrame();
        EventSystem::current()->Process();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["drags"] = static_cast<double>(sink->drags);
    ResetBenchWorld();
}
BENCHMARK(BM_PointerMoveEvent_2000Graphics);

}  // namespace

BENCHMARK_MAIN();
