// Per-frame cost of the game-time timer, and of a routine resumed every frame.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "game/tools/DelayGame.h"

namespace {

// Times one engine frame under different loads: an empty timer, 10,000 waiting entries with or
// without work to do, and 1,000 objects with or without a routine, next to a bare loop of virtual
// calls. The replaced global operator new adds to this counter, and an AllocCounter reads it on
// either side of a timed loop to report allocations per frame. Each benchmark does its setup
// before creating its AllocCounter, which keeps that setup out of the figure.
std::atomic<long long> allocations{0};

}  // namespace

// Replaces the global operator new for the whole program, so allocations on other threads count as
// well. Relaxed order is enough because only the total matters. A request for 0 bytes asks malloc
// for 1, since malloc(0) may return null while operator new must not.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// All out of line, or g++ pairs the inlined malloc and free with new and delete and warns.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Tallmoor::DelayGame;

constexpr float kDt = 1.0f / 60.0f;

// The reset comes first because the library may call a benchmark function several times in one
// process while it looks for an iteration count.
void FreshTimer() {
    ResetBenchWorld();
    DelayGame::Inst();
    engine::Engine::Step(kDt);  // the timer's Start
}

// Allocations per frame over the timed loop.
struct AllocCounter {
    explicit AllocCounter(benchmark::State& s) : state(s), start(allocations.load()) {}
    // Runs when the benchmark function returns, after the loop, so the iteration count is final:
    // 500 allocations over 1,000 frames give 0.5. The right side is evaluated before the left, so
    // creating the counter's entry is not counted.
    ~AllocCounter() {
        state.counters["allocs/frame"] =
            static_cast<double>(allocations.load() - start) / static_cast<double>(state.iterations());
    }
    benchmark::State& state;
    long long start;
};

void BM_FrameIdle(benchmark::State& state) {
    FreshTimer();
    AllocCounter count(state);
    for (auto _ : state) engine::Engine::Step(kDt);
}
BENCHMARK(BM_FrameIdle);

void BM_Frame_10000Pending_NoneDue(benchmark::State& state) {
    FreshTimer();
    int sink = 0;
    // At 1/60 s a frame, 1e9 s is about 6e10 frames, so none of these falls due during the run.
    for (int i = 0; i < 10000; ++i) DelayGame::Add([&sink] { ++sink; }, 1e9f);
    AllocCounter count(state);
    for (auto _ : state) engine::Engine::Step(kDt);
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_Frame_10000Pending_NoneDue);

// 100 one-shots fall due in every frame among 10,000 pending; their adding is timed too.
void BM_Frame_10000Pending_100Due(benchmark::State& state) {
    FreshTimer();
    int sink = 0;
    for (int i = 0; i < 10000; ++i) DelayGame::Add([&sink] { ++sink; }, 1e9f);
    AllocCounter count(state);
    for (auto _ : state) {
        // Each frame adds as many entries as it uses up, so the number pending stays near 10,000
        // however long the run is.
        for (int i = 0; i < 100; ++i) DelayGame::Add([&sink] { ++sink; });
        engine::Engine::Step(kDt);
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_Frame_10000Pending_100Due);

// 100 sustained actions called every frame (a fade each), among 10,000 pending one-shots.
void BM_Frame_10000Pending_100Sustained(benchmark::State& state) {
    FreshTimer();
    int sink = 0;
    float last = 0;
    for (int i = 0; i < 10000; ++i) DelayGame::Add([&sink] { ++sink; }, 1e9f);
    // The float parameter is what selects a sustained action here; the lambdas without one are
    // one-shots.
    for (int i = 0; i < 100; ++i) DelayGame::Add([&last](float r) { last = r; }, 1e9f);
    AllocCounter count(state);
    for (auto _ : state) engine::Engine::Step(kDt);
    benchmark::DoNotOptimize(last);
}
BENCHMARK(BM_Frame_10000Pending_100Sustained);

// --- a routine resumed each frame vs a plain virtual call ---

class Ticker : public engine::MonoBehaviour {
    ENGINE_OBJECT(Ticker, engine::MonoBehaviour)
public:
    // Never finishes by itself: each resume adds one to the count and suspends again until the
    // next frame.
    engine::Routine Forever() {
        for (;;) {
            ++count;
            co_await engine::NextFrame();
        }
    }
    long long count = 0;
};
ENGINE_REGISTER(Ticker, "Bench.Ticker")

constexpr int kRoutines = 1000;

void BM_FrameWith1000Routines(benchmark::State& state) {
    ResetBenchWorld();
    std::vector<Ticker*> tickers;
    for (int i = 0; i < kRoutines; ++i) {
        auto* t = engine::GameObject::Create("ticker")->AddComponent<Ticker>();
        t->StartCoroutine(t->Forever());
        tickers.push_back(t);
    }
    // One untimed frame, so that first-frame work is neither timed nor counted.
    engine::Engine::Step(kDt);
    AllocCounter count(state);
    for (auto _ : state) engine::Engine::Step(kDt);
    // Counts every object in every frame as one item, which puts the routines, the idle objects
    // and the virtual calls on the same per-item scale.
    state.SetItemsProcessed(state.iterations() * kRoutines);
    benchmark::DoNotOptimize(tickers.front()->count);
}
BENCHMARK(BM_FrameWith1000Routines);

// The same 1000 objects without routines: what the frame costs around them.
void BM_FrameWith1000IdleBehaviours(benchmark::State& state) {
    ResetBenchWorld();
    for (int i = 0; i < kRoutines; ++i) engine::GameObject::Create("ticker")->AddComponent<Ticker>();
    engine::Engine::Step(kDt);
    for (auto _ : state) engine::Engine::Step(kDt);
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_FrameWith1000IdleBehaviours);

struct Counter {
    virtual ~Counter() = default;
    virtual void Tick() = 0;
};
struct CounterImpl final : Counter {
    void Tick() override { ++count; }
    long long count = 0;
};

void BM_VirtualCall(benchmark::State& state) {
    std::vector<std::unique_ptr<Counter>> objects;
    for (int i = 0; i < kRoutines; ++i) objects.push_back(std::make_unique<CounterImpl>());
    for (auto _ : state) {
        for (auto& o : objects) {
            Counter* c = o.get();
            // Hides from the compiler where the pointer came from, so it cannot work out the
            // concrete type and replace the virtual call with a direct one.
            benchmark::DoNotOptimize(c);
            c->Tick();
        }
        // Makes the compiler treat the counts as read by someone else, so the increments must
        // really be written to memory in each iteration.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_VirtualCall);

}  // namespace

BENCHMARK_MAIN();
